// The rhyme panes' modes as two tables. A mode row names what a pane lists
// (Rhymes, Synonyms or Sounds Like): its word in settings.conf, its item in
// the pane's mode menu, and the label and colour its Get button takes, so
// the mode reads at a glance. A pane row names the pane's line in
// settings.conf ("top-pane=synonyms"), its text, its Get button, its mode
// menu and the mode it shows. Start-up loads each pane's mode (Rhymes when
// the file does not say, or says something no mode is called) and seeds the
// controls from the table; choosing from a menu sets the pane's mode, saves
// it and lists the pane's last lookup again in the new mode. A new mode is a
// row and its listing (gui_rhymes.cpp); a new pane is a row.
#ifndef TAVLEN_APP_PANEMODES_H
#define TAVLEN_APP_PANEMODES_H

#include <FL/Fl_Button.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Text_Buffer.H>

#include <vector>

#include "formats/Settings.h"

enum class PaneMode { kRhymes, kSynonyms, kSoundsLike };

struct PaneModeRow {
  PaneMode mode;
  const char* setting;       // its word in settings.conf
  const char* menuLabel;
  const char* buttonLabel;   // the Get button's label in this mode
  Fl_Color buttonColor;
};

struct RhymePaneRow {
  const char* setting;       // its name in settings.conf
  PaneMode* mode;
  Fl_Text_Buffer** text;
  Fl_Button** getButton;
  Fl_Menu_Button** modeMenu;
};

// Every mode, in the menus' order; the first is a first start's.
const std::vector<PaneModeRow>& PaneModes();
// Both panes, top first.
const std::vector<RhymePaneRow>& RhymePanes();
const PaneModeRow& PaneModeRowOf(PaneMode mode);
PaneMode PaneModeOf(Fl_Text_Buffer* pane);
// Each pane's mode from settings; Rhymes for a missing or unknown word.
void LoadPaneModes(const Settings& settings);
// Each pane's menu items, checked item, Get button label and colour as its
// mode says, once the widgets exist.
void SeedPaneModeControls();
// What choosing from a pane's mode menu does: the pane's mode, its controls,
// its line in settings.conf, and its last lookup listed again.
void SetPaneMode(Fl_Text_Buffer* pane, PaneMode mode);

void cb_ModeTopMenuButton(Fl_Widget*, void*);
void cb_ModeBottomMenuButton(Fl_Widget*, void*);

#endif
