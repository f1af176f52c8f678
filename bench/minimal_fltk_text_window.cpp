// A second floor for app_startup_bench: the same 800x600 window holding one
// of the toolkit's text displays. The display opens a font when it is made,
// so the font library is set up before the window can be mapped; every
// program that shows text pays that, and this floor shows how much of the
// start-up it is.
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

int main(int, char** argv) {
  Fl_Double_Window window(800, 600, "minimal text");
  Fl_Text_Buffer text;
  Fl_Text_Display display(0, 0, 800, 600);
  display.buffer(&text);
  window.end();
  window.show(1, argv);
  return Fl::run();
}
