#!/usr/bin/env bash
# Stands in for the Linux binary in the real-window tests: the exe named by
# SEVENDOWN_EXE under wine, in the same process (the tests find the window by
# its process id and read the exit status).
exec wine "${SEVENDOWN_EXE:?the exe to run}" "$@"
