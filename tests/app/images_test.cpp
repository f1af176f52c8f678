// The compiled-in pictures: the sizes and depths the windows are laid out
// for, and real artwork behind every one of them (not blank, not a copy of
// another picture, transparent around the icons).
#include "app/gui_images.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

struct Picture {
  const char* name;
  Fl_RGB_Image* image;
  int w, h, d;
};

const std::vector<Picture>& AllPictures() {
  static const std::vector<Picture> pictures = {
      {"tavlen_logo", &image_tavlen_logo, 430, 135, 3},
      {"file_new_icon", &image_file_new_icon, 32, 32, 4},
      {"file_open_icon", &image_file_open_icon, 32, 32, 4},
      {"file_close_icon", &image_file_close_icon, 32, 32, 4},
      {"file_save_icon", &image_file_save_icon, 32, 32, 4},
      {"file_save_as_icon", &image_file_save_as_icon, 32, 32, 4},
      {"file_print_icon", &image_file_print_icon, 32, 32, 4},
      {"file_exit_icon", &image_file_exit_icon, 32, 32, 4},
      {"edit_cut_icon", &image_edit_cut_icon, 32, 32, 4},
      {"edit_copy_icon", &image_edit_copy_icon, 32, 32, 4},
      {"edit_paste_icon", &image_edit_paste_icon, 32, 32, 4},
      {"edit_redo_icon", &image_edit_redo_icon, 32, 32, 4},
      {"view_syllable_count", &image_view_syllable_count, 108, 30, 3},
      {"view_stress", &image_view_stress, 64, 30, 3},
      {"view_sync_scrolling", &image_view_sync_scrolling, 64, 32, 4},
      {"view_rhyme_scheme", &image_view_rhyme_scheme, 64, 32, 4},
      {"help_help_icon", &image_help_help_icon, 32, 32, 4},
      {"help_about_icon", &image_help_about_icon, 32, 32, 4},
      {"undo", &image_undo, 21, 21, 4},
      {"use", &image_use, 29, 21, 3},
  };
  return pictures;
}

const unsigned char* Pixels(const Picture& p) {
  return reinterpret_cast<const unsigned char*>(p.image->data()[0]);
}

TEST(Images, HaveTheLaidOutSizeAndDepthWithoutRowPadding) {
  for (const Picture& p : AllPictures()) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(p.w, p.image->w());
    EXPECT_EQ(p.h, p.image->h());
    EXPECT_EQ(p.d, p.image->d());
    EXPECT_EQ(0, p.image->ld());
    ASSERT_EQ(1, p.image->count());
    EXPECT_NE(nullptr, p.image->data()[0]);
  }
}

TEST(Images, AreDrawingsNotBlanks) {
  for (const Picture& p : AllPictures()) {
    SCOPED_TRACE(p.name);
    const unsigned char* px = Pixels(p);
    std::set<unsigned long> colours;
    int opaque = 0, clear = 0;
    const int n = p.w * p.h;
    for (int i = 0; i < n; ++i) {
      const unsigned char* q = px + i * p.d;
      const int alpha = p.d == 4 ? q[3] : 255;
      if (alpha >= 128) {
        ++opaque;
        colours.insert((unsigned long)q[0] << 16 | (unsigned long)q[1] << 8 | q[2]);
      }
      if (alpha == 0) ++clear;
    }
    // Anti-aliased artwork has many shades; a flat or empty array has one or two.
    EXPECT_GE(colours.size(), 16u);
    // An icon is a shape on a transparent ground: solid in the middle, clear
    // at least along some of its margin.
    if (p.d == 4) {
      EXPECT_GT(opaque, n / 5);
      EXPECT_GT(clear, 0);
    }
  }
}

TEST(Images, EveryButtonHasAPictureOfItsOwn) {
  const std::vector<Picture>& all = AllPictures();
  for (size_t i = 0; i < all.size(); ++i) {
    for (size_t j = i + 1; j < all.size(); ++j) {
      if (all[i].w != all[j].w || all[i].h != all[j].h || all[i].d != all[j].d) continue;
      SCOPED_TRACE(std::string(all[i].name) + " vs " + all[j].name);
      EXPECT_NE(0, std::memcmp(Pixels(all[i]), Pixels(all[j]), size_t(all[i].w) * all[i].h * all[i].d));
    }
  }
}

}  // namespace
