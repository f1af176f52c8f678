#ifndef TAVLEN_WIDGETS_LARGESELECTIONREADER_H
#define TAVLEN_WIDGETS_LARGESELECTIONREADER_H

// Pastes and drops that another program sends in pieces (the X11 INCR
// transfer, used for texts larger than one X request) are read here instead
// of by the toolkit: FLTK 1.3's own INCR reader copies the pieces past the
// end of a buffer sized from the sender's first estimate and crashes on a
// paste, and loses a large drop or a piece of it. The text is handed to the
// widget that asked for it as FL_PASTE, and the source of a drop is told it
// is done (XdndFinished), as the toolkit does.
//
// Installed by the editor, the widget that pastes; it watches every X event
// before the toolkit does (Fl::add_system_handler), so installing it more
// than once is harmless and does nothing.
void installLargeSelectionReader();

#endif
