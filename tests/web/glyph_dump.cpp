// Every glyph of a font at the game's 18 px, loaded and rendered as
// src/kit/sdl/glyph_font.cpp does, as "U+code left top width rows" and the
// coverage in hex: built against the desktop's FreeType and the page's,
// and compared.
//   glyph_dump <font file>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

int main(int argc, char** argv) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (argc != 2 || FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0 ||
      FT_Set_Pixel_Sizes(face, 0, 18) != 0) {
    std::fprintf(stderr, "usage: glyph_dump <font file>\n");
    return 1;
  }
  FT_UInt index = 0;
  for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0; code = FT_Get_Next_Char(face, code, &index)) {
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
      std::printf("U+%04lX fails\n", code);
      continue;
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    std::printf("U+%04lX %d %d %u %u\n", code, face->glyph->bitmap_left, face->glyph->bitmap_top, bitmap.width,
                bitmap.rows);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      for (unsigned column = 0; column < bitmap.width; ++column)
        std::printf("%02x", bitmap.buffer[static_cast<int>(row) * bitmap.pitch + static_cast<int>(column)]);
      std::printf("\n");
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}
