/*
 * Drives the mode of each rhyme pane from two tables, one of modes and one of panes. Panes are
 * looked up by their text buffer, and the pane row leads to the mode variable and widgets to
 * change. LoadPaneModes sets the variables, SeedPaneModeControls then fills the menus, and a menu
 * choice runs through SetPaneMode, which updates variable, controls, setting and list in turn.
 */
#include "app/PaneModes.h"

#include "app/gui.h"

// Rhymes keeps the button's light grey; the others are as light, so the
// black label reads as well, each in a hue of its own.
const std::vector<PaneModeRow>& PaneModes() {
  static const std::vector<PaneModeRow> modes = {
      {PaneMode::kRhymes, "rhymes", "Rhymes", "Get Rhymes", Fl_Color(29)},
      {PaneMode::kSynonyms, "synonyms", "Synonyms", "Get Synonyms", fl_rgb_color(186, 212, 255)},
      {PaneMode::kSoundsLike, "sounds-like", "Sounds Like", "Get Sounds Like", fl_rgb_color(255, 214, 150)},
  };
  return modes;
}

const std::vector<RhymePaneRow>& RhymePanes() {
  // The rows hold addresses of the global pointers, not their values, so the table may be built
  // before the widgets exist and still finds them later.
  static const std::vector<RhymePaneRow> panes = {
      {"top-pane", &topPaneMode, &rhymesTopTextBuf, &GetRhymesTopButton, &ModeTopMenuButton},
      {"bottom-pane", &bottomPaneMode, &rhymesBottomTextBuf, &GetRhymesBottomButton,
       &ModeBottomMenuButton},
  };
  return panes;
}

const PaneModeRow& PaneModeRowOf(PaneMode mode) {
  for (const PaneModeRow& row : PaneModes()) {
    if (row.mode == mode) return row;
  }
  return PaneModes().front();
}

static const RhymePaneRow& PaneRowOf(Fl_Text_Buffer* pane) {
  for (const RhymePaneRow& row : RhymePanes()) {
    // Compares the buffer the global points to now; a buffer that belongs to no pane falls back to
    // the top one.
    if (*row.text == pane) return row;
  }
  return RhymePanes().front();
}

PaneMode PaneModeOf(Fl_Text_Buffer* pane) { return *PaneRowOf(pane).mode; }

// Touches no widget, only the mode variables, so it can run before the window is built.
void LoadPaneModes(const Settings& settings) {
  for (const RhymePaneRow& pane : RhymePanes()) {
    const std::string word = settings.GetWord(pane.setting, PaneModes().front().setting);
    *pane.mode = PaneModes().front().mode;
    for (const PaneModeRow& mode : PaneModes()) {
      if (word == mode.setting) *pane.mode = mode.mode;
    }
  }
}

static void ShowPaneMode(const RhymePaneRow& pane) {
  const PaneModeRow& mode = PaneModeRowOf(*pane.mode);
  (*pane.getButton)->label(mode.buttonLabel);
  (*pane.getButton)->color(mode.buttonColor);
  (*pane.getButton)->redraw();
  Fl_Menu_Button* menu = *pane.modeMenu;
  for (size_t i = 0; i < PaneModes().size(); ++i) {
    const bool chosen = PaneModes()[i].mode == *pane.mode;
    // mode() replaces all of an item's flags, so the radio flag is given again along with the
    // check mark.
    menu->mode(static_cast<int>(i), FL_MENU_RADIO | (chosen ? FL_MENU_VALUE : 0));
    if (chosen) menu->value(static_cast<int>(i));
  }
}

void SeedPaneModeControls() {
  for (const RhymePaneRow& pane : RhymePanes()) {
    Fl_Menu_Button* menu = *pane.modeMenu;
    // Emptying the menu first keeps item i equal to mode row i when the controls are seeded again.
    menu->clear();
    for (const PaneModeRow& mode : PaneModes()) menu->add(mode.menuLabel, 0, nullptr, nullptr, FL_MENU_RADIO);
    ShowPaneMode(pane);
  }
}

void SetPaneMode(Fl_Text_Buffer* pane, PaneMode mode) {
  const RhymePaneRow& row = PaneRowOf(pane);
  *row.mode = mode;
  // The new mode must be stored before this call, which reads it back through the row to choose
  // label, colour and checked item.
  ShowPaneMode(row);
  SaveSetting(row.setting, PaneModeRowOf(mode).setting);
  ListLastLookupAgain(pane);
}

// The chosen item's place in the menu is its place in the table.
static void ChooseFromMenu(Fl_Text_Buffer* pane, Fl_Widget* menu) {
  const int chosen = static_cast<Fl_Menu_Button*>(menu)->value();
  // FLTK gives -1 when no item was picked, which would be a huge index after the cast to size_t.
  if (chosen < 0 || chosen >= static_cast<int>(PaneModes().size())) return;
  SetPaneMode(pane, PaneModes()[static_cast<size_t>(chosen)].mode);
}

void cb_ModeTopMenuButton(Fl_Widget* menu, void*) { ChooseFromMenu(rhymesTopTextBuf, menu); }
void cb_ModeBottomMenuButton(Fl_Widget* menu, void*) { ChooseFromMenu(rhymesBottomTextBuf, menu); }
