// The View tab's toggles as one table. Each row names the toggle's line in
// settings.conf (none for Syllable Counts and Sync Scrolling, which every
// start begins with as the program always has), the flag the program
// reads, its button, and what makes the windows follow a change. Start-up
// loads every remembered flag and seeds every button from the table; a press
// flips the flag, saves it and applies it (FlipViewToggle). A new toggle is
// a row, its apply function and its button.
#ifndef TAVLEN_APP_VIEWTOGGLES_H
#define TAVLEN_APP_VIEWTOGGLES_H

#include <FL/Fl_Widget.H>

#include <vector>

#include "formats/Settings.h"
#include "widgets/Fl_EntryButton.h"

struct ViewToggle {
  const char* setting;          // its name in settings.conf; null: not remembered
  bool* on;
  bool onAtFirstStart;          // what a start without the setting has
  Fl_EntryButton** button;
  void (*apply)();
};

// Every toggle, in the ribbon's order.
const std::vector<ViewToggle>& ViewToggles();
// Each remembered flag from settings (its first-start value when the file
// does not say); the others keep what they are.
void LoadViewFlags(const Settings& settings);
// Each button pressed or not as its flag says, once the buttons exist.
void SeedViewButtons();
// What every toggle's callback does: flips the flag of the toggle whose
// button is given, saves it when it is remembered, and applies it.
void FlipViewToggle(Fl_Widget* button);

void cb_ViewShowSyllablesButton(Fl_Widget*, void*);
void cb_ViewStressButton(Fl_Widget*, void*);
void cb_ViewSyncScrollingButton(Fl_Widget*, void*);
void cb_ViewRhymeSchemeButton(Fl_Widget*, void*);
void cb_ViewCommonWordsFirstButton(Fl_Widget*, void*);
void cb_ViewNearRhymesButton(Fl_Widget*, void*);
void cb_ViewSpellingButton(Fl_Widget*, void*);

#endif
