// The floor app_startup_bench measures the program against: the least a
// program on the same toolkit does to show an 800x600 window, started the
// same way in the same run.
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

int main(int, char** argv) {
  Fl_Double_Window window(800, 600, "minimal");
  window.show(1, argv);
  return Fl::run();
}
