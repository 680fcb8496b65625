// Every glyph of a font, loaded and rendered as src/kit/sdl/true_type_font.cpp
// does, at each pixel size asked (18, the game's, by default): for each size
// a line "size <px> ascender <a> height <h>" (26.6), then per glyph
// "U+code advance left top width rows" (the advance in 26.6) and the
// coverage in hex. Built against the desktop's FreeType and the page's, and
// compared; and run on a whole font and a font cut from it.
//   glyph_dump <font file> [pixel size...]
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A face of its own for each size, as the kit opens one for each scale.
bool Dump(FT_Library library, const char* file, FT_UInt size) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, file, 0, &face) != 0) return false;
  if (FT_Set_Pixel_Sizes(face, 0, size) != 0) {
    FT_Done_Face(face);
    return false;
  }
  std::printf("size %u ascender %ld height %ld\n", size, static_cast<long>(face->size->metrics.ascender),
              static_cast<long>(face->size->metrics.height));
  FT_UInt index = 0;
  for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0; code = FT_Get_Next_Char(face, code, &index)) {
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
      std::printf("U+%04lX fails\n", code);
      continue;
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    std::printf("U+%04lX %ld %d %d %u %u\n", code, static_cast<long>(face->glyph->advance.x), face->glyph->bitmap_left,
                face->glyph->bitmap_top, bitmap.width, bitmap.rows);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      for (unsigned column = 0; column < bitmap.width; ++column)
        std::printf("%02x", bitmap.buffer[static_cast<int>(row) * bitmap.pitch + static_cast<int>(column)]);
      std::printf("\n");
    }
  }
  FT_Done_Face(face);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<FT_UInt> sizes;
  for (int i = 2; i < argc; ++i) sizes.push_back(static_cast<FT_UInt>(std::strtoul(argv[i], nullptr, 10)));
  if (sizes.empty()) sizes.push_back(18);
  FT_Library library = nullptr;
  if (argc < 2 || FT_Init_FreeType(&library) != 0) {
    std::fprintf(stderr, "usage: glyph_dump <font file> [pixel size...]\n");
    return 1;
  }
  int status = 0;
  for (const FT_UInt size : sizes) {
    if (!Dump(library, argv[1], size)) {
      std::fprintf(stderr, "glyph_dump: %s at %u px: no such font or size\n", argv[1], size);
      status = 1;
      break;
    }
  }
  FT_Done_FreeType(library);
  return status;
}
