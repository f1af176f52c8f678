#include "sheet/LyricSheet.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rhyme/LineStress.h"
#include "rhyme/RhymeScheme.h"
#include "formats/TextFile.h"

namespace {

// ---- Measures -----------------------------------------------------------------
// In points. The fonts are fontconfig's generic families, so the sheet uses
// whatever serif and monospace fonts the system has; every size below that
// depends on them is measured, not assumed.
const double kMargin = 42.5;       // 15 mm on every side
const double kGap = 10.0;          // between a text column and the counts
const double kHangingIndent = 20.0;
const char kTextFont[] = "Serif 11";
// The parody alone is the sheet a performer holds, with the room of a whole
// column: larger.
const int kParodyAloneTextSize = 13;
const int kTitleLines = 3;
const char kCountFont[] = "Monospace 9";
const char kTitleFont[] = "Serif Bold 17";
const char kFooterFont[] = "Serif 9";

struct Colour {
  double red, green, blue;
};
// As the program's syllable column: blue shorter, red longer.
const Colour kInk{0, 0, 0};
const Colour kShorter{0, 0, 1};
const Colour kLonger{1, 0, 0};

// ---- The rows -----------------------------------------------------------------

// A text's lines, line ends removed; the line end that closes the text
// starts no line of its own.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.emplace_back(text, at, end - at);
    at = end + 1;
  }
  return lines;
}

struct Span {
  int start, end;   // bytes of the line, [start, end)
};

// One line of one text as the sheet shows it.
struct Line {
  std::string text;
  std::vector<Span> bold;
  int count = 0;
  int label = RhymeScheme::kBlank;
  bool broken = false;               // its label breaks the original's scheme
  PangoLayout* layout = nullptr;
  int lines = 1;                     // after wrapping
};

// Row k: line k of the original beside line k of the parody (past a text's
// end, an empty line). The parody-only layout uses the parody's line alone.
struct Row {
  Line original, parody;
  bool blank = false;   // a stanza break: nothing to show in this layout
  int slots = 1;        // lines it takes on the page
};

int CountSyllables(RhymeDictionary& dictionary, const std::string& line) {
  int total = 0;
  dictionary.GetSyllableDivisionsInLine(line.c_str(), nullptr, total, 0);
  return total;
}

// A syllable span moved out to whole UTF-8 characters: the division rules
// see bytes, Pango wants character boundaries.
Span WholeCharacters(const std::string& text, int start, int end) {
  auto isContinuation = [&](int i) {
    return i < static_cast<int>(text.size()) && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
  };
  while (start > 0 && isContinuation(start)) --start;
  while (isContinuation(end)) ++end;
  return {start, end};
}

void MarkStress(RhymeDictionary& dictionary, Line& line) {
  std::vector<LineStress::Syllable> syllables;
  LineStress::GetLineStress(dictionary, line.text.c_str(), syllables);
  for (const LineStress::Syllable& s : syllables) {
    if (s.mark == LineStress::kStressed) line.bold.push_back(WholeCharacters(line.text, s.start, s.end));
  }
}

// The rhyme letters, stanza by stanza. Side by side the stanzas are the
// original's, and the parody's lines of the same rows are labelled as a
// stanza of their own, as in the program's column; the parody alone has its
// own stanzas.
void LabelStanzas(RhymeDictionary& dictionary, std::vector<Row>& rows, bool sideBySide) {
  RhymeScheme scheme(dictionary);
  auto endsStanza = [&](size_t i) {
    return RhymeScheme::IsBlankLine(sideBySide ? rows[i].original.text : rows[i].parody.text);
  };
  std::vector<std::string_view> stanza;
  std::vector<int> originalLabels, parodyLabels;
  std::vector<bool> broken;
  size_t from = 0;
  while (from < rows.size()) {
    while (from < rows.size() && endsStanza(from)) ++from;
    size_t to = from;
    while (to < rows.size() && !endsStanza(to)) ++to;
    if (to == from) break;
    stanza.clear();
    for (size_t i = from; i < to; ++i) stanza.push_back(rows[i].parody.text);
    scheme.LabelStanza(stanza, parodyLabels);
    if (sideBySide) {
      stanza.clear();
      for (size_t i = from; i < to; ++i) stanza.push_back(rows[i].original.text);
      scheme.LabelStanza(stanza, originalLabels);
      RhymeScheme::GetBrokenRhymes(originalLabels, parodyLabels, broken);
    }
    for (size_t i = from; i < to; ++i) {
      rows[i].parody.label = parodyLabels[i - from];
      if (!sideBySide) continue;
      rows[i].original.label = originalLabels[i - from];
      rows[i].parody.broken = i - from < broken.size() && broken[i - from];
    }
    from = to;
  }
}

std::vector<Row> MakeRows(RhymeDictionary& dictionary, const SheetOptions& options,
                          const std::string& originalText, const std::string& parodyText) {
  const bool sideBySide = options.layout == SheetOptions::kSideBySide;
  const std::vector<std::string> original = SplitLines(originalText);
  const std::vector<std::string> parody = SplitLines(parodyText);
  std::vector<Row> rows(sideBySide ? std::max(original.size(), parody.size()) : parody.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    Row& row = rows[i];
    if (i < parody.size()) row.parody.text = parody[i];
    if (sideBySide && i < original.size()) row.original.text = original[i];
    row.blank = RhymeScheme::IsBlankLine(row.parody.text) &&
                (!sideBySide || RhymeScheme::IsBlankLine(row.original.text));
    if (row.blank) continue;
    if (sideBySide) {
      row.original.count = CountSyllables(dictionary, row.original.text);
      row.parody.count = CountSyllables(dictionary, row.parody.text);
    }
    if (options.stress) {
      MarkStress(dictionary, row.parody);
      if (sideBySide) MarkStress(dictionary, row.original);
    }
  }
  if (options.rhymeScheme) LabelStanzas(dictionary, rows, sideBySide);
  return rows;
}

// ---- Text layouts ---------------------------------------------------------------

class Fonts {
public:
  explicit Fonts(SheetOptions::Layout layout)
      : text(pango_font_description_from_string(kTextFont)),
        count(pango_font_description_from_string(kCountFont)),
        title(pango_font_description_from_string(kTitleFont)),
        footer(pango_font_description_from_string(kFooterFont)) {
    if (layout == SheetOptions::kParodyOnly) pango_font_description_set_size(text, kParodyAloneTextSize * PANGO_SCALE);
  }
  ~Fonts() {
    for (PangoFontDescription* font : {text, count, title, footer}) pango_font_description_free(font);
  }
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
  PangoFontDescription* const text;
  PangoFontDescription* const count;
  PangoFontDescription* const title;
  PangoFontDescription* const footer;
};

// Windows-1252's characters for the bytes 0x80..0x9F (0 where it has none),
// from its code page table; other bytes above 0x7F are Latin-1's.
const unsigned short kWindows1252[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// The text as valid UTF-8: a byte that does not belong to a UTF-8
// character is read as Windows-1252, as the program's editors show it.
// moved[i] becomes where byte i of the text went (moved[size] its end).
std::string AsUtf8(const std::string& text, std::vector<int>& moved) {
  std::string valid;
  moved.assign(text.size() + 1, 0);
  size_t at = 0;
  while (at < text.size()) {
    const gchar* end = nullptr;
    g_utf8_validate(text.data() + at, static_cast<gssize>(text.size() - at), &end);
    const size_t good = static_cast<size_t>(end - text.data());
    for (; at < good; ++at) {
      moved[at] = static_cast<int>(valid.size());
      valid += text[at];
    }
    if (at == text.size()) break;
    const unsigned char byte = static_cast<unsigned char>(text[at]);
    gunichar character = byte >= 0x80 && byte < 0xA0 ? kWindows1252[byte - 0x80] : byte;
    if (character == 0) character = 0xFFFD;
    char utf8[6];
    moved[at] = static_cast<int>(valid.size());
    valid.append(utf8, static_cast<size_t>(g_unichar_to_utf8(character, utf8)));
    ++at;
  }
  moved[text.size()] = static_cast<int>(valid.size());
  return valid;
}

// A layout of one line of text; width > 0 wraps it at that width with a
// hanging indent.
PangoLayout* MakeLayout(PangoContext* context, const PangoFontDescription* font,
                        const std::string& text, const std::vector<Span>& bold, double width) {
  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_font_description(layout, font);
  if (width > 0) {
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_indent(layout, -static_cast<int>(kHangingIndent * PANGO_SCALE));
  }
  std::vector<int> moved;
  const std::string valid = AsUtf8(text, moved);
  pango_layout_set_text(layout, valid.data(), static_cast<int>(valid.size()));
  if (!bold.empty()) {
    PangoAttrList* attributes = pango_attr_list_new();
    for (const Span& span : bold) {
      PangoAttribute* weight = pango_attr_weight_new(PANGO_WEIGHT_BOLD);
      weight->start_index = static_cast<guint>(moved[static_cast<size_t>(span.start)]);
      weight->end_index = static_cast<guint>(moved[static_cast<size_t>(span.end)]);
      pango_attr_list_insert(attributes, weight);
    }
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
  }
  return layout;
}

double TextWidth(PangoContext* context, const PangoFontDescription* font, const char* text) {
  PangoLayout* layout = MakeLayout(context, font, text, {}, 0);
  int width = 0;
  pango_layout_get_size(layout, &width, nullptr);
  g_object_unref(layout);
  return static_cast<double>(width) / PANGO_SCALE;
}

// Where things go across the page.
struct Columns {
  double originalX = 0, parodyX = 0, textWidth = 0;
  double originalCountRight = 0, parodyCountRight = 0;
  double originalLabelX = 0, parodyLabelX = 0;
};

Columns PlaceColumns(PangoContext* context, const Fonts& fonts, const SheetOptions& options) {
  const double content = options.paper.width - 2 * kMargin;
  const double digits = TextWidth(context, fonts.count, "888");
  const double space = TextWidth(context, fonts.count, " ");
  const double letters = TextWidth(context, fonts.count, "WW");
  Columns c;
  if (options.layout == SheetOptions::kParodyOnly) {
    // The letters in a gutter left of the lines.
    c.parodyLabelX = kMargin;
    c.parodyX = kMargin + (options.rhymeScheme ? letters + kGap : 0);
    c.textWidth = options.paper.width - kMargin - c.parodyX;
    return c;
  }
  double middle = 2 * kGap + 2 * digits + space;
  if (options.rhymeScheme) middle += 2 * (space + letters);
  c.textWidth = (content - middle) / 2;
  c.originalX = kMargin;
  c.originalCountRight = kMargin + c.textWidth + kGap + digits;
  c.parodyCountRight = c.originalCountRight + space + digits;
  c.originalLabelX = c.parodyCountRight + space;
  c.parodyLabelX = c.originalLabelX + letters + space;
  c.parodyX = kMargin + c.textWidth + middle;
  return c;
}

void LayOutRows(PangoContext* context, const Fonts& fonts, const Columns& columns, bool sideBySide,
                std::vector<Row>& rows) {
  for (Row& row : rows) {
    if (row.blank) continue;
    row.slots = 0;
    for (Line* line : {&row.original, &row.parody}) {
      if (line == &row.original && !sideBySide) continue;
      line->layout = MakeLayout(context, fonts.text, line->text, line->bold, columns.textWidth);
      line->lines = pango_layout_get_line_count(line->layout);
      row.slots = std::max(row.slots, line->lines);
    }
  }
}

// ---- Pages ----------------------------------------------------------------------
// The page is ruled in slots of one text line each; a row takes as many as
// its longer side has lines.

struct Piece {
  size_t row;
  int firstSlot;   // of the row's own lines
  int slots;
  int top;         // the slot on the page it starts at
};

class Pagination {
public:
  Pagination(int firstPageSlots, int pageSlots) : firstPageSlots_(firstPageSlots), pageSlots_(pageSlots) {
    pages.emplace_back();
  }

  void Place(const std::vector<Row>& rows) {
    size_t i = 0;
    while (i < rows.size()) {
      int gap = 0;
      for (; i < rows.size() && rows[i].blank; ++i) ++gap;
      size_t end = i;
      int stanzaSlots = 0;
      for (; end < rows.size() && !rows[end].blank; ++end) stanzaSlots += rows[end].slots;
      if (i == end) break;   // blank lines at the end show nothing
      // A stanza that fits on one page is not split.
      if (used_ > 0 && used_ + gap + stanzaSlots > Capacity() && stanzaSlots <= pageSlots_) {
        NewPage();
      }
      if (used_ > 0) used_ = std::min(used_ + gap, Capacity());
      for (; i < end; ++i) PlaceRow(i, rows[i].slots);
    }
  }

  std::vector<std::vector<Piece>> pages;

private:
  int Capacity() const { return pages.size() == 1 ? firstPageSlots_ : pageSlots_; }
  void NewPage() {
    pages.emplace_back();
    used_ = 0;
  }
  // A row stays whole unless it is longer than a page.
  void PlaceRow(size_t row, int slots) {
    if (used_ > 0 && used_ + slots > Capacity() && slots <= pageSlots_) NewPage();
    int first = 0;
    while (first < slots) {
      if (used_ >= Capacity()) NewPage();
      const int take = std::min(slots - first, Capacity() - used_);
      pages.back().push_back({row, first, take, used_});
      used_ += take;
      first += take;
    }
  }

  const int firstPageSlots_;
  const int pageSlots_;
  int used_ = 0;
};

// ---- Drawing ------------------------------------------------------------------

void SetColour(cairo_t* cr, const Colour& colour) {
  cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
}

// Draws lines first..first+count-1 of a layout, line k's baseline at
// baseline + k * pitch (from the first drawn); x is the layout's left edge.
void DrawLayoutLines(cairo_t* cr, PangoLayout* layout, int first, int count, double x,
                     double baseline, double pitch) {
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  int index = 0;
  do {
    if (index >= first + count) break;
    if (index >= first) {
      PangoRectangle logical;
      pango_layout_iter_get_line_extents(iter, nullptr, &logical);
      cairo_move_to(cr, x + static_cast<double>(logical.x) / PANGO_SCALE, baseline + (index - first) * pitch);
      pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(iter));
    }
    ++index;
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
}

class SheetPainter {
public:
  SheetPainter(cairo_t* cr, PangoContext* context, const Fonts& fonts, const SheetOptions& options)
      : cr_(cr), context_(context), fonts_(fonts), options_(options) {
    PangoLayout* sample = MakeLayout(context, fonts.text, "Ag", {}, 0);
    PangoRectangle logical;
    pango_layout_get_extents(sample, nullptr, &logical);
    pitch = static_cast<double>(logical.height) / PANGO_SCALE;
    ascent = static_cast<double>(pango_layout_get_baseline(sample)) / PANGO_SCALE;
    g_object_unref(sample);
    if (!options.title.empty()) {
      title_ = MakeLayout(context, fonts.title, options.title, {}, options.paper.width - 2 * kMargin);
      pango_layout_set_indent(title_, 0);
      // A title is no lyric: one longer than three lines ends in "...",
      // so the first page keeps room for the song.
      pango_layout_set_height(title_, -kTitleLines);
      pango_layout_set_ellipsize(title_, PANGO_ELLIPSIZE_END);
      int height = 0;
      pango_layout_get_size(title_, nullptr, &height);
      titleSlots = static_cast<int>(std::ceil((static_cast<double>(height) / PANGO_SCALE) / pitch)) + 1;
    }
  }
  ~SheetPainter() {
    if (title_ != nullptr) g_object_unref(title_);
    for (auto& small : smallLayouts_) g_object_unref(small.second);
  }
  SheetPainter(const SheetPainter&) = delete;
  SheetPainter& operator=(const SheetPainter&) = delete;

  int SlotsPerPage() const {
    return static_cast<int>((options_.paper.height - 2 * kMargin) / pitch);
  }

  void DrawPage(const std::vector<Piece>& pieces, const std::vector<Row>& rows, const Columns& columns,
                int number, int total) {
    double top = kMargin;
    if (number == 1 && title_ != nullptr) {
      SetColour(cr_, kInk);
      cairo_move_to(cr_, kMargin, kMargin);
      pango_cairo_show_layout(cr_, title_);
      top += titleSlots * pitch;
    }
    const bool sideBySide = options_.layout == SheetOptions::kSideBySide;
    for (const Piece& piece : pieces) {
      const Row& row = rows[piece.row];
      const double baseline = top + piece.top * pitch + ascent;
      SetColour(cr_, kInk);
      if (sideBySide) {
        DrawLayoutLines(cr_, row.original.layout, piece.firstSlot, piece.slots, columns.originalX, baseline, pitch);
      }
      DrawLayoutLines(cr_, row.parody.layout, piece.firstSlot, piece.slots, columns.parodyX, baseline, pitch);
      if (piece.firstSlot == 0) DrawRowMarks(row, columns, baseline, sideBySide);
    }
    DrawFooter(number, total);
    cairo_show_page(cr_);
  }

  int titleSlots = 0;
  double pitch = 0;
  double ascent = 0;

private:
  // Text in the count font with its baseline at y: left-aligned at x, or
  // right-aligned there.
  void DrawSmall(const std::string& text, double x, double baseline, bool alignRight, const Colour& colour) {
    // The same few numbers and letters on every row: each is shaped once.
    PangoLayout*& layout = smallLayouts_[text];
    if (layout == nullptr) layout = MakeLayout(context_, fonts_.count, text, {}, 0);
    int width = 0;
    pango_layout_get_size(layout, &width, nullptr);
    const double left = alignRight ? x - static_cast<double>(width) / PANGO_SCALE : x;
    SetColour(cr_, colour);
    cairo_move_to(cr_, left, baseline - static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE);
    pango_cairo_show_layout(cr_, layout);
  }

  void DrawRowMarks(const Row& row, const Columns& columns, double baseline, bool sideBySide) {
    if (sideBySide) {
      const int original = row.original.count, parody = row.parody.count;
      const Colour& parodyColour = parody < original ? kShorter : parody > original ? kLonger : kInk;
      DrawSmall(std::to_string(original), columns.originalCountRight, baseline, true, kInk);
      DrawSmall(std::to_string(parody), columns.parodyCountRight, baseline, true, parodyColour);
    }
    if (!options_.rhymeScheme) return;
    if (sideBySide) {
      DrawSmall(RhymeScheme::GetLabelName(row.original.label), columns.originalLabelX, baseline, false, kInk);
    }
    DrawSmall(RhymeScheme::GetLabelName(row.parody.label), columns.parodyLabelX, baseline, false,
              row.parody.broken ? kLonger : kInk);
  }

  void DrawFooter(int number, int total) {
    const std::string text = std::to_string(number) + " of " + std::to_string(total);
    PangoLayout* layout = MakeLayout(context_, fonts_.footer, text, {}, 0);
    int width = 0;
    pango_layout_get_size(layout, &width, nullptr);
    SetColour(cr_, kInk);
    cairo_move_to(cr_, (options_.paper.width - static_cast<double>(width) / PANGO_SCALE) / 2,
                  options_.paper.height - kMargin / 2 - static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE);
    pango_cairo_show_layout(cr_, layout);
    g_object_unref(layout);
  }

  cairo_t* cr_;
  PangoContext* context_;
  const Fonts& fonts_;
  const SheetOptions& options_;
  PangoLayout* title_ = nullptr;
  std::unordered_map<std::string, PangoLayout*> smallLayouts_;
};

// The PDF is gathered in memory and written in one go, so that the file
// is replaced whole or not at all (TextFile).
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void FreeLayouts(std::vector<Row>& rows) {
  for (Row& row : rows) {
    for (Line* line : {&row.original, &row.parody}) {
      if (line->layout != nullptr) g_object_unref(line->layout);
      line->layout = nullptr;
    }
  }
}

}  // namespace

LyricSheet::LyricSheet(RhymeDictionary& dictionary, const SheetOptions& options)
    : dictionary_(dictionary), options_(options) {}

bool LyricSheet::WritePdf(const std::string& original, const std::string& parody, const std::string& path,
                          std::string* reason) {
  std::string pdf;
  std::vector<Row> rows = MakeRows(dictionary_, options_, original, parody);

  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(AppendToString, &pdf, options_.paper.width, options_.paper.height);
  if (!options_.title.empty()) {
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, options_.title.c_str());
  }
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Tavlen");
  cairo_t* cr = cairo_create(surface);
  PangoContext* context = pango_cairo_create_context(cr);
  // Font sizes in points on a page measured in points (Pango's default
  // assumes a 96 dpi screen).
  pango_cairo_context_set_resolution(context, 72);
  {
    const Fonts fonts(options_.layout);
    const Columns columns = PlaceColumns(context, fonts, options_);
    LayOutRows(context, fonts, columns, options_.layout == SheetOptions::kSideBySide, rows);
    SheetPainter painter(cr, context, fonts, options_);
    Pagination pagination(painter.SlotsPerPage() - painter.titleSlots, painter.SlotsPerPage());
    pagination.Place(rows);
    pages_ = static_cast<int>(pagination.pages.size());
    for (int page = 0; page < pages_; ++page) {
      painter.DrawPage(pagination.pages[static_cast<size_t>(page)], rows, columns, page + 1, pages_);
    }
  }
  FreeLayouts(rows);
  g_object_unref(context);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    *reason = path + ": " + cairo_status_to_string(status);
    return false;
  }
  const FileResult written = TextFile::Write(path, pdf);
  if (!written) *reason = path + ": " + written.reason;
  return static_cast<bool>(written);
}
