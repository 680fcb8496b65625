// The SDL2 back end (being written).
