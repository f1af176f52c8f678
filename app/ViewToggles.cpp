/*
 * One table ties each view button to its flag, settings key and apply function, and loading,
 * seeding and clicking all walk it. LoadViewFlags fills flags from the settings, SeedViewButtons
 * copies the flags to the buttons, and a click reaches FlipViewToggle through the button's
 * callback. Seeding must follow loading, or the buttons show the flags' earlier values.
 */
#include "app/ViewToggles.h"

#include "app/gui.h"

const std::vector<ViewToggle>& ViewToggles() {
  // Rows hold the addresses of the button pointers, read at each use, so loading the flags can
  // build the table before the widgets exist.
  static const std::vector<ViewToggle> toggles = {
      {nullptr, &showSyllables, true, &ViewShowSyllablesButton, ShowOrHideSyllableColumn},
      {"stress", &showStress, false, &ViewStressButton, UpdateStressMarks},
      {nullptr, &syncScrollingOn, false, &ViewSyncScrollingButton, LinkOrUnlinkScrolling},
      {"rhyme-scheme", &showRhymeScheme, false, &ViewRhymeSchemeButton, ShowOrHideRhymeScheme},
      {"common-words-first", &commonWordsFirstOn, false, &ViewCommonWordsFirstButton, ListLastLookupsAgain},
      {"near-rhymes", &nearRhymesOn, false, &ViewNearRhymesButton, ListLastLookupsAgain},
      {"spelling", &showSpelling, false, &ViewSpellingButton, ApplySpellingToggle},
  };
  return toggles;
}

void LoadViewFlags(const Settings& settings) {
  for (const ViewToggle& toggle : ViewToggles()) {
    // A row without a key keeps its flag as it stands; its onAtFirstStart is not read here.
    if (toggle.setting != nullptr) *toggle.on = settings.GetFlag(toggle.setting, toggle.onAtFirstStart);
  }
}

void SeedViewButtons() {
  for (const ViewToggle& toggle : ViewToggles()) (*toggle.button)->value(*toggle.on ? 1 : 0);
}

void FlipViewToggle(Fl_Widget* button) {
  for (const ViewToggle& toggle : ViewToggles()) {
    if (*toggle.button != button) continue;
    *toggle.on = !*toggle.on;
    if (toggle.setting != nullptr) SaveViewFlag(toggle.setting, *toggle.on);
    // Takes no argument, so the flag must already hold its new value.
    toggle.apply();
    return;
  }
}

// Each button's callback, named after it as every widget's is.
void cb_ViewShowSyllablesButton(Fl_Widget*, void*) { FlipViewToggle(ViewShowSyllablesButton); }
void cb_ViewStressButton(Fl_Widget*, void*) { FlipViewToggle(ViewStressButton); }
void cb_ViewSyncScrollingButton(Fl_Widget*, void*) { FlipViewToggle(ViewSyncScrollingButton); }
void cb_ViewRhymeSchemeButton(Fl_Widget*, void*) { FlipViewToggle(ViewRhymeSchemeButton); }
void cb_ViewCommonWordsFirstButton(Fl_Widget*, void*) { FlipViewToggle(ViewCommonWordsFirstButton); }
void cb_ViewNearRhymesButton(Fl_Widget*, void*) { FlipViewToggle(ViewNearRhymesButton); }
void cb_ViewSpellingButton(Fl_Widget*, void*) { FlipViewToggle(ViewSpellingButton); }
