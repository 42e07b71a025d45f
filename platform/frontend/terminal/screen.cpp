#include "platform/frontend/terminal/screen.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"
#include "platform/frontend/terminal/decoder.h"
#include "platform/frontend/terminal/glyph_fallback.h"

namespace pc::term {

namespace {

constexpr int kRows = 25, kCols = 80;
constexpr int64_t kBlinkPhaseUs = 500000;  // two phases a second

// Press, release and every move (drags alone where a terminal lacks 1003), so the
// pointer follows the mouse as a PC's does; in SGR form so that columns and releases
// are unambiguous.
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
constexpr char kTitlePush[] = "\x1b[22;0t";
constexpr char kTitlePop[] = "\x1b[23;0t";

// Private curses codes for sequences this terminal's terminfo does not list.
constexpr int kFirstPrivateCode = 0x3000;

bool StartsWith(const char* s, const char* prefix) {
  return s != nullptr && std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

std::string Cap(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

const cchar_t* LineCell(LineChar line) {
  switch (line) {
    case LineChar::HLine: return WACS_HLINE;
    case LineChar::VLine: return WACS_VLINE;
    case LineChar::ULCorner: return WACS_ULCORNER;
    case LineChar::URCorner: return WACS_URCORNER;
    case LineChar::LLCorner: return WACS_LLCORNER;
    case LineChar::LRCorner: return WACS_LRCORNER;
    case LineChar::LTee: return WACS_LTEE;
    case LineChar::RTee: return WACS_RTEE;
    case LineChar::TTee: return WACS_TTEE;
    case LineChar::BTee: return WACS_BTEE;
    case LineChar::Plus: return WACS_PLUS;
    case LineChar::Board: return WACS_CKBOARD;
    case LineChar::Block: return WACS_BLOCK;
    case LineChar::UArrow: return WACS_UARROW;
    case LineChar::DArrow: return WACS_DARROW;
    case LineChar::LArrow: return WACS_LARROW;
    case LineChar::RArrow: return WACS_RARROW;
    case LineChar::Bullet: return WACS_BULLET;
    case LineChar::Degree: return WACS_DEGREE;
    case LineChar::PlMinus: return WACS_PLMINUS;
    case LineChar::LEqual: return WACS_LEQUAL;
    case LineChar::GEqual: return WACS_GEQUAL;
    case LineChar::Pi: return WACS_PI;
    case LineChar::Sterling: return WACS_STERLING;
    case LineChar::Diamond: return WACS_DIAMOND;
    case LineChar::None: break;
  }
  return nullptr;
}

void MakeCell(cchar_t& cell, char32_t glyph, attr_t attrs, short pair, bool utf8) {
  wchar_t text[CCHARW_MAX] = {};
  if (utf8) {
    text[0] = wchar_t(glyph);
  } else {
    Fallback f = FallbackFor(glyph);
    if (const cchar_t* line = LineCell(f.line)) {
      attr_t lineAttrs = 0;
      short linePair = 0;
      getcchar(line, text, &lineAttrs, &linePair, nullptr);
      attrs |= lineAttrs;
    } else {
      text[0] = wchar_t(f.ascii);
    }
  }
  setcchar(&cell, text, attrs, pair, nullptr);
}

std::u32string Number(int n) {
  std::u32string s;
  for (char c : std::to_string(n)) s.push_back(char32_t(c));
  return s;
}

// The indicator marks and the title's dash, where the locale cannot show them.
char32_t WithoutUnicode(char32_t u) {
  switch (u) {
    case U'\u25CF': return U'*';  // ●
    case U'\u25CB': return U'-';  // ○
    case U'\u2014': return U'-';  // —
    default: return u;
  }
}

// The window title in the terminal's encoding. Outside UTF-8 a terminal such as xterm
// reads bytes 80h-9Fh as C1 controls, which end the title string early and print the
// rest of it on the screen: there the title is plain ASCII. Control bytes never pass.
std::string TitleBytes(const std::string& name, const std::u32string& text, bool utf8) {
  std::string out;
  for (char c : name) {
    auto b = static_cast<unsigned char>(c);
    out.push_back(b < 0x20 || b == 0x7F || (!utf8 && b >= 0x80) ? '?' : c);
  }
  for (char32_t u : text) {
    if (u < 0x20 || (u >= 0x7F && u < 0xA0))
      out.push_back('?');
    else if (utf8)
      cp437::AppendUtf8(out, u);
    else
      out.push_back(AsciiFor(WithoutUnicode(u)));
  }
  return out;
}

}  // namespace

std::u32string LedText(const host::Leds& leds) {
  auto one = [](bool lit, const char32_t* name) {
    return std::u32string(lit ? U"● " : U"○ ") + name;
  };
  return one(leds.num, U"Bloq Num") + U"   " + one(leds.caps, U"Bloq Mayús") + U"   " +
         one(leds.scroll, U"Bloq Despl");
}

std::u32string TooSmallText(int cols, int rows) {
  return U"La terminal es demasiado pequeña: hace falta 80×25, ahora " + Number(cols) + U"×" +
         Number(rows) + U". Agrándela para continuar.";
}

std::unique_ptr<Screen> Screen::Open(FILE* out, FILE* in, const std::string& title, std::string& error) {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = "PC_FRONTEND=terminal: TERM no está definida; defina el tipo de terminal (por ejemplo TERM=xterm-256color) o use PC_FRONTEND=headless";
    return nullptr;
  }
  std::unique_ptr<Screen> s(new Screen);
  s->screen_ = newterm(term, out, in);
  if (s->screen_ == nullptr) {
    error = std::string("PC_FRONTEND=terminal: tipo de terminal desconocido (TERM=") + term +
            "); use un tipo que terminfo conozca, como xterm-256color, o PC_FRONTEND=headless";
    return nullptr;
  }
  set_term(s->screen_);
  s->out_ = out;
  s->outFd_ = fileno(out);
  s->title_ = title;
  s->utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  s->titles_ = !(StartsWith(term, "linux") || StartsWith(term, "con") || StartsWith(term, "vt") ||
                 StartsWith(term, "dumb"));
  s->SetUp();
  return s;
}

void Screen::SetUp() {
  raw();     // Ctrl+C, Ctrl+S, Ctrl+Q and Ctrl+Z are keys of the program, not signals
  nonl();    // Enter arrives as 13, as on the PC
  noecho();
  set_escdelay(25);
  mouseinterval(0);
  rows_ = LINES;
  cols_ = COLS;
  tooSmall_ = rows_ < kRows || cols_ < kCols;
  pad_ = newpad(kRows + 1, kCols);
  keypad(pad_, TRUE);
  nodelay(pad_, TRUE);
  meta(pad_, TRUE);

  int colors = -1;
  if (has_colors() && start_color() == OK) colors = COLORS;
  const char* term = std::getenv("TERM");
  depth_ = DecideColorDepth({std::getenv("COLORTERM"), std::getenv("NO_COLOR"), term, colors});
  drawDepth_ = depth_ == ColorDepth::TrueColor && colors < 0x1000000 ? ColorDepth::Xterm256 : depth_;

  std::string ss = Cap("Ss");
  if (!ss.empty()) {
    setShape_ = ss;
    resetShape_ = "\x1b[0 q";
  }
  LookUpKeys();
  // SGR mouse reports are read as bytes by the decoder: curses would take the start of
  // one for its own mouse key and swallow it.
  std::string mouseKey = Cap("kmous");
  if (!mouseKey.empty()) define_key(mouseKey.c_str(), 0);

  emergency_ = StartsWith(term, "linux") ? "" : kMouseOff;
  emergency_ += resetShape_ + Cap("sgr0") + Cap("cnorm") + Cap("rmkx") + Cap("rmcup");
  if (titles_) emergency_ += kTitlePop;

  // Take the screen now, so that the mouse, when it is wanted, comes on after the
  // terminal's set-up.
  werase(stdscr);
  wnoutrefresh(stdscr);
  doupdate();
  mouseCapable_ = !StartsWith(term, "linux");
  if (titles_) Write(kTitlePush);
}

void Screen::LookUpKeys() {
  using namespace keys;
  keyCodes_ = {
      {KEY_UP, kUp},       {KEY_DOWN, kDown},   {KEY_LEFT, kLeft},       {KEY_RIGHT, kRight},
      {KEY_HOME, kHome},   {KEY_END, kEnd},     {KEY_PPAGE, kPgUp},      {KEY_NPAGE, kPgDn},
      {KEY_IC, kIns},      {KEY_DC, kDel},      {KEY_BACKSPACE, kBackspace}, {KEY_ENTER, kEnter},
      {KEY_A1, kHome},     {KEY_A3, kPgUp},     {KEY_C1, kEnd},          {KEY_C3, kPgDn},
      {KEY_BTAB, Key{0x0F, 0}},
  };
  for (int n = 1; n <= 10; ++n) keyCodes_.push_back({KEY_F(n), Key{uint8_t(0x3A + n), 0}});
  auto known = [this](int code) {
    return std::any_of(keyCodes_.begin(), keyCodes_.end(), [code](auto& e) { return e.first == code; });
  };
  // Codes of the extended key names differ between terminfo entries: ask at run time.
  const std::pair<const char*, Key> named[] = {{"kLFT5", kCtrlLeft}, {"kRIT5", kCtrlRight}};
  for (auto& [name, key] : named) {
    std::string seq = Cap(name);
    int code = seq.empty() ? 0 : key_defined(seq.c_str());
    if (code > 0 && !known(code)) keyCodes_.push_back({code, key});
  }
  // Sequences the entry leaves out (Ctrl+Left under screen-256color, Home and End of
  // xterm-256color inside tmux) are taught to curses, so it waits for them whole.
  int next = kFirstPrivateCode;
  for (auto& [seq, key] : CommonSequences()) {
    int code = key_defined(seq.c_str());
    if (code == 0 && define_key(seq.c_str(), next) == OK) code = next++;
    if (code > 0 && !known(code)) keyCodes_.push_back({code, key});
  }
}

Screen::~Screen() {
  if (screen_ == nullptr) return;
  if (!left_) Leave();
  if (pad_) delwin(pad_);
  delscreen(screen_);
}

void Screen::Write(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(outFd_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += size_t(n);
  }
}

short Screen::PairFor(int fg, int bg) {
  for (auto& [colors, pair] : pairs_)
    if (colors.first == fg && colors.second == bg) return pair;
  int n = int(pairs_.size()) + 1;
  if (n >= COLOR_PAIRS || init_extended_pair(n, fg, bg) != OK) return 0;
  pairs_.push_back({{fg, bg}, short(n)});
  return short(n);
}

void Screen::DrawRow(int row, const uint8_t* cells, bool mono) {
  cchar_t line[kCols];
  for (int c = 0; c < kCols; ++c) {
    char32_t glyph = cp437::Glyph(cells[2 * c]);
    Look look = LookOf(cells[2 * c + 1], drawDepth_, mono);
    attr_t attrs = A_NORMAL;
    if (look.bold) attrs |= A_BOLD;
    if (look.underline) attrs |= A_UNDERLINE;
    if (look.reverse) attrs |= A_REVERSE;
    if (look.invisible) glyph = U' ';
    short pair = 0;
    if (look.fg >= 0) {
      // Text in its own background colour is a blank; such pairs are then never
      // needed, which keeps 8-colour terminals within their 64 pairs. (Bold is the
      // bright half there: dark grey on black is bold black, and stays.)
      if (look.fg == look.bg && !look.bold) {
        glyph = U' ';
        look.fg = TerminalColor(look.bg == TerminalColor(0, drawDepth_) ? 7 : 0, drawDepth_);
      }
      pair = PairFor(look.fg, look.bg);
    }
    MakeCell(line[c], glyph, attrs, pair, utf8_);
  }
  mvwadd_wchnstr(pad_, row, 0, line, kCols);
}

void Screen::DrawLeds(const host::Leds& leds) {
  std::u32string text = LedText(leds);
  cchar_t line[kCols];
  for (int c = 0; c < kCols; ++c) {
    char32_t u = c < int(text.size()) ? text[size_t(c)] : U' ';
    if (!utf8_) u = WithoutUnicode(u);
    MakeCell(line[c], u, A_NORMAL, 0, utf8_);
  }
  mvwadd_wchnstr(pad_, kRows, 0, line, kCols);
}

void Screen::DrawMessage(int rows, int cols) {
  std::u32string text = TooSmallText(cols_, rows_);
  // Word-wrapped to the width there is, centred.
  std::vector<std::u32string> wrapped;
  size_t start = 0;
  int width = std::max(cols - 2, 10);
  while (start < text.size()) {
    size_t end = std::min(text.size(), start + size_t(width));
    if (end < text.size()) {
      size_t blank = text.rfind(U' ', end);
      if (blank != std::u32string::npos && blank > start) end = blank;
    }
    wrapped.push_back(text.substr(start, end - start));
    start = end;
    while (start < text.size() && text[start] == U' ') ++start;
  }
  werase(stdscr);
  int top = std::max(0, (rows - int(wrapped.size())) / 2);
  for (size_t i = 0; i < wrapped.size() && top + int(i) < rows; ++i) {
    std::vector<cchar_t> cells(wrapped[i].size());
    for (size_t k = 0; k < wrapped[i].size(); ++k) MakeCell(cells[k], wrapped[i][k], A_BOLD, 0, utf8_);
    int left = std::max(0, (cols - int(cells.size())) / 2);
    mvwadd_wchnstr(stdscr, top + int(i), left, cells.data(), int(cells.size()));
  }
  wnoutrefresh(stdscr);
  doupdate();
  curs_set(0);
}

void Screen::Resize(int rows, int cols) {
  if (rows <= 0 || cols <= 0) return;
  rows_ = rows;
  cols_ = cols;
  resize_term(rows, cols);
  tooSmall_ = rows < kRows || cols < kCols;
  valid_ = false;
  ledsValid_ = false;
  shownShape_ = -1;
  clearok(curscr, TRUE);
}

int64_t Screen::NextBlinkUs(int64_t nowUs) const {
  (void)nowUs;
  if (!anyBlink_ || tooSmall_) return -1;
  // The start of the phase after the one on screen: already past when a frame is due.
  return (shownPhase_ + 1) * kBlinkPhaseUs;
}

void Screen::SetMouse(bool on) {
  on = on && mouseCapable_;
  if (on == mouseOn_) return;
  Write(on ? kMouseOn : kMouseOff);
  mouseOn_ = on;
}

void Screen::Present(const host::ScreenState& state) {
  if (left_ || state.cells == nullptr) return;
  SetMouse(state.mouseWanted);
  if (tooSmall_) {
    if (!valid_) DrawMessage(rows_, cols_);
    valid_ = true;
    return;
  }
  bool changed = !valid_;
  if (!valid_) {
    werase(stdscr);  // whatever lies outside the 80x25 area
    wnoutrefresh(stdscr);
  }
  shownPhase_ = state.nowUs / kBlinkPhaseUs;
  bool blinkOff = shownPhase_ % 2 == 1;
  anyBlink_ = false;
  for (int r = 0; r < kRows; ++r) {
    uint8_t row[kCols * 2];
    std::memcpy(row, state.cells + r * kCols * 2, sizeof row);
    for (int c = 0; c < kCols; ++c) {
      uint8_t& ch = row[2 * c];
      uint8_t& attr = row[2 * c + 1];
      if (attr & 0x80) {
        anyBlink_ = true;
        if (blinkOff) {
          attr = BlinkOff(attr, state.mono);
          if (state.mono) ch = ' ';
        }
      }
      if (state.pointerShown && state.pointerRow == r + 1 && state.pointerCol == c + 1) attr = PointerAttr(attr);
    }
    if (!valid_ || std::memcmp(row, shown_[r], sizeof row) != 0) {
      DrawRow(r, row, state.mono);
      std::memcpy(shown_[r], row, sizeof row);
      changed = true;
    }
  }

  // The indicators go below the screen when there is room, else into the title.
  bool ledRow = rows_ > kRows;
  std::string title;
  if (titles_) title = TitleBytes(title_, ledRow ? U"" : U" — " + LedText(state.leds), utf8_);
  if (ledRow && (!ledsValid_ || !(state.leds == shownLeds_))) {
    DrawLeds(state.leds);
    changed = true;
  }
  shownLeds_ = state.leds;
  ledsValid_ = true;

  bool onScreen = state.cursorCol >= 1 && state.cursorCol <= kCols && state.cursorRow >= 1 && state.cursorRow <= kRows;
  int shape = onScreen ? int(state.cursor) : int(host::CursorShape::Hidden);
  if (state.cursorCol != shownCursorCol_ || state.cursorRow != shownCursorRow_) changed = true;
  bool shapeChanged = shape != shownShape_;
  valid_ = true;
  if (!changed && !shapeChanged && title == shownTitle_) return;

  if (changed) {
    if (onScreen) wmove(pad_, state.cursorRow - 1, state.cursorCol - 1);
    pnoutrefresh(pad_, 0, 0, 0, 0, std::min(rows_, kRows + 1) - 1, kCols - 1);
    doupdate();
    shownCursorCol_ = state.cursorCol;
    shownCursorRow_ = state.cursorRow;
  }
  if (shapeChanged) {
    switch (host::CursorShape(shape)) {
      case host::CursorShape::Hidden: curs_set(0); break;
      case host::CursorShape::Line:
        curs_set(1);
        if (!setShape_.empty()) Write(tiparm(setShape_.c_str(), 3));  // blinking underline
        break;
      case host::CursorShape::Block:
        // Some entries' "very visible" does not undo "invisible": show it first.
        curs_set(1);
        curs_set(2);
        if (!setShape_.empty()) Write(tiparm(setShape_.c_str(), 1));  // blinking block
        break;
    }
    shownShape_ = shape;
  }
  if (title != shownTitle_) {
    Write("\x1b]2;" + title + "\x07");
    shownTitle_ = title;
  }
}

int Screen::ReadUnit() {
  if (left_) return -1;
  int c = wgetch(pad_);
  return c == ERR ? -1 : c;
}

void Screen::Leave() {
  if (left_) return;
  SetMouse(false);
  if (!resetShape_.empty()) Write(resetShape_);
  if (titles_) Write(kTitlePop);
  endwin();
  left_ = true;
}

void Screen::Enter() {
  if (!left_) return;
  clearok(curscr, TRUE);
  doupdate();
  // The mouse comes back on with the next frame, if the program still wants it.
  if (titles_) Write(kTitlePush);
  left_ = false;
  valid_ = false;
  ledsValid_ = false;
  shownShape_ = -1;
  shownTitle_.clear();
}

}  // namespace pc::term
