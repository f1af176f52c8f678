// The pictures on the program's buttons and in the About window, compiled in
// as pixel arrays (app/gui_images.cpp, made by tools/make_images.py).
#ifndef TAVLEN_APP_GUI_IMAGES_H
#define TAVLEN_APP_GUI_IMAGES_H

#include <FL/Fl_RGB_Image.H>

extern Fl_RGB_Image image_tavlen_logo;          // 430 x 135, RGB
extern Fl_RGB_Image image_file_new_icon;        // 32 x 32, RGBA
extern Fl_RGB_Image image_file_open_icon;       // 32 x 32, RGBA
extern Fl_RGB_Image image_file_close_icon;      // 32 x 32, RGBA
extern Fl_RGB_Image image_file_save_icon;       // 32 x 32, RGBA
extern Fl_RGB_Image image_file_save_as_icon;    // 32 x 32, RGBA
extern Fl_RGB_Image image_file_print_icon;      // 32 x 32, RGBA
extern Fl_RGB_Image image_file_exit_icon;       // 32 x 32, RGBA
extern Fl_RGB_Image image_edit_cut_icon;        // 32 x 32, RGBA
extern Fl_RGB_Image image_edit_copy_icon;       // 32 x 32, RGBA
extern Fl_RGB_Image image_edit_paste_icon;      // 32 x 32, RGBA
extern Fl_RGB_Image image_edit_redo_icon;       // 32 x 32, RGBA
extern Fl_RGB_Image image_view_syllable_count;  // 108 x 30, RGB
extern Fl_RGB_Image image_view_stress;          // 64 x 30, RGB
extern Fl_RGB_Image image_view_sync_scrolling;  // 64 x 32, RGBA
extern Fl_RGB_Image image_view_rhyme_scheme;    // 64 x 32, RGBA
extern Fl_RGB_Image image_view_common_words_first;  // 64 x 32, RGBA
extern Fl_RGB_Image image_view_near_rhymes;  // 64 x 32, RGBA
extern Fl_RGB_Image image_view_spelling;     // 64 x 32, RGBA
extern Fl_RGB_Image image_help_help_icon;       // 32 x 32, RGBA
extern Fl_RGB_Image image_help_about_icon;      // 32 x 32, RGBA
extern Fl_RGB_Image image_undo;                 // 21 x 21, RGBA
extern Fl_RGB_Image image_use;                  // 29 x 21, RGB

#endif
