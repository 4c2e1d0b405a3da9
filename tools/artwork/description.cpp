// The description format. One picture a line:
//
//   kind id WIDTHxHEIGHT shape [name=value ...]
//
//   kind    icon (transparent background, kept with its alpha) or bitmap
//           (opaque, 24-bit RGB)
//   id      the resource id, 1 to 65535; once per kind in a file
//   size    1 to 1024 pixels each way, e.g. 16x16 or 54x72
//   shape   disc, square, diamond, pin, flag, target, an arrow pointing
//           one of eight ways: arrow-n, arrow-ne, arrow-e, arrow-se,
//           arrow-s, arrow-sw, arrow-w, arrow-nw, or icons (see icons=)
//
// Attributes, each at most once; colours are #rrggbb:
//   fill=COLOUR   the shape's inside (required, except for icons)
//   line=COLOUR   an outline around the shape
//   back=COLOUR   the background (icons: transparent, bitmaps: white);
//                 over magenta, the key colour of button pictures, nothing
//                 is smoothed, so no edge pixel comes near the key
//   text="TEXT"   UTF-8 text over the shape's middle; spaces allowed, no quote
//   ink=COLOUR    the text's colour (white)
//   mark=COLOUR   a small disc in the top right corner
//   cells=N       a strip of N equal cells side by side (the width must
//                 divide by N), each painted as a picture of its own; a
//                 text of N parts split by "|" gives each cell its part
//   icons="CELL|CELL..."  the icons shape's cells, one part for all cells
//                 or one per cell. A cell is one icon or several joined by
//                 "+", painted one over the other: "actions/gps" is a design
//                 of the icon theme (its folder under the theme and its
//                 name), "own/point" one of the generator's own pictograms
//                 (own_pictograms.cpp); "~#rrggbb" after either paints it
//                 in that colour in place of the theme's text colour. The
//                 cell shows them at the largest size that the theme drew
//                 them for, or a whole multiple of it, whose painted pixels
//                 fit the cell (theme_icons.cpp); over magenta each pixel
//                 is either painted or left to the key
//
//   icons=@NAME   the cells of the palette NAME, described earlier
//
// A palette names a list of cells once for the strips that show the same
// cells at several sizes:
//
//   palette NAME "CELL|CELL..."
//
// Blank lines and lines whose first non-blank character is "#" are
// skipped. Shapes are drawn in the centred square of the picture, so a
// 54x72 bitmap shows its shape in the middle band.
#include "description.h"

#include <QRegularExpression>

#include <array>
#include <charconv>
#include <map>
#include <sstream>
#include <utility>

#include "own_pictograms.h"

namespace {

constexpr int kMaxSide = 2048;
constexpr uint32_t kMaxId = 65535;  // resource ids are 16 bits

constexpr std::array<const char*, 8> kDirections = {"n", "ne", "e", "se", "s", "sw", "w", "nw"};

// Reads one line; every failure names the line.
class LineReader {
 public:
  using Palettes = std::map<std::string, std::vector<IconCell>>;

  LineReader(const std::string& source, int number, const Palettes& palettes)
      : m_source(source), m_number(number), m_palettes(palettes) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw DescriptionError(m_source + ":" + std::to_string(m_number) + ": " + what);
  }

  // Blank-separated words; a quoted part keeps its blanks.
  std::vector<std::string> Words(const std::string& line) const {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (char c : line) {
      if (c == '"') quoted = !quoted;
      if (!quoted && (c == ' ' || c == '\t')) {
        if (!word.empty()) words.push_back(std::move(word));
        word.clear();
        continue;
      }
      word += c;
    }
    if (quoted) Fail("a quote is not closed");
    if (!word.empty()) words.push_back(std::move(word));
    return words;
  }

  ArtworkKind Kind(const std::string& word) const {
    if (word == "icon") return ArtworkKind::Icon;
    if (word == "bitmap") return ArtworkKind::Bitmap;
    Fail("unknown kind '" + word + "' (icon or bitmap)");
  }

  uint32_t Number(const std::string& word, uint32_t low, uint32_t high, const char* what) const {
    uint32_t value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || end != word.data() + word.size() || value < low ||
        value > high)
      Fail(std::string(what) + " '" + word + "' is not a number from " + std::to_string(low) +
           " to " + std::to_string(high));
    return value;
  }

  void Size(const std::string& word, Artwork* artwork) const {
    size_t x = word.find('x');
    if (x == std::string::npos) Fail("size '" + word + "' is not WIDTHxHEIGHT");
    artwork->width = int(Number(word.substr(0, x), 1, kMaxSide, "width"));
    artwork->height = int(Number(word.substr(x + 1), 1, kMaxSide, "height"));
  }

  void ShapeOf(const std::string& word, Artwork* artwork) const {
    static const std::map<std::string, Shape> plain = {
        {"disc", Shape::Disc}, {"square", Shape::Square}, {"diamond", Shape::Diamond},
        {"pin", Shape::Pin},   {"flag", Shape::Flag},     {"target", Shape::Target}};
    if (word == "icons") {
      artwork->shape = Shape::Icons;
      return;
    }
    if (auto found = plain.find(word); found != plain.end()) {
      artwork->shape = found->second;
      return;
    }
    const std::string arrow = "arrow-";
    if (word.compare(0, arrow.size(), arrow) == 0) {
      for (size_t turns = 0; turns < kDirections.size(); ++turns) {
        if (word.substr(arrow.size()) == kDirections[turns]) {
          artwork->shape = Shape::Arrow;
          artwork->turns = int(turns);
          return;
        }
      }
      Fail("unknown arrow direction in '" + word + "' (n, ne, e, se, s, sw, w or nw)");
    }
    Fail("unknown shape '" + word + "'");
  }

  QColor Colour(const std::string& name, const std::string& value) const {
    bool hex = value.size() == 7 && value[0] == '#' &&
               value.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!hex) Fail(name + " '" + value + "' is not a colour #rrggbb");
    return QColor(QString::fromStdString(value));
  }

  QString Text(const std::string& value) const {
    if (value.size() < 3 || value.front() != '"' || value.back() != '"' ||
        value.find('"', 1) != value.size() - 1)
      Fail("text must be a non-empty quoted \"TEXT\"");
    QString text = QString::fromUtf8(value.data() + 1, qsizetype(value.size() - 2));
    if (text.contains(QChar::ReplacementCharacter)) Fail("text is not UTF-8");
    return text;
  }

  // "actions/gps~#27ae60": folder, name, tint.
  IconLayer Layer(const QString& text) const {
    static const QRegularExpression form(
        QStringLiteral("^([a-z]+)/([a-z0-9-]+)(?:~(#[0-9a-fA-F]{6}))?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
      Fail("icon '" + text.toStdString() + "' is not FOLDER/NAME or FOLDER/NAME~#rrggbb");
    IconLayer layer;
    layer.context = match.captured(1);
    layer.name = match.captured(2);
    layer.own = layer.context == QLatin1String("own");
    if (match.hasCaptured(3)) layer.tint = QColor(match.captured(3));
    if (layer.own && !IsOwnPictogram(layer.name))
      Fail("no own pictogram '" + layer.name.toStdString() + "'");
    return layer;
  }

  std::vector<IconCell> Icons(const std::string& value) const {
    if (!value.empty() && value.front() == '@') {
      const auto palette = m_palettes.find(value.substr(1));
      if (palette == m_palettes.end()) Fail("no palette '" + value.substr(1) + "' described");
      return palette->second;
    }
    std::vector<IconCell> cells;
    for (const QString& cell : Text(value).split('|')) {
      IconCell layers;
      for (const QString& layer : cell.split('+')) layers.push_back(Layer(layer));
      cells.push_back(std::move(layers));
    }
    return cells;
  }

  void Attribute(const std::string& word, Artwork* artwork, std::vector<std::string>* seen) const {
    size_t equals = word.find('=');
    if (equals == std::string::npos) Fail("'" + word + "' is not name=value");
    const std::string name = word.substr(0, equals);
    const std::string value = word.substr(equals + 1);
    for (const std::string& earlier : *seen)
      if (earlier == name) Fail(name + " given twice");
    seen->push_back(name);
    if (name == "fill")
      artwork->fill = Colour(name, value);
    else if (name == "line")
      artwork->line = Colour(name, value);
    else if (name == "back")
      artwork->back = Colour(name, value);
    else if (name == "ink")
      artwork->ink = Colour(name, value);
    else if (name == "mark")
      artwork->mark = Colour(name, value);
    else if (name == "text")
      artwork->text = Text(value);
    else if (name == "cells")
      artwork->cells = int(Number(value, 1, kMaxSide, "cells"));
    else if (name == "icons")
      artwork->icons = Icons(value);
    else
      Fail("unknown attribute '" + name + "'");
  }

  Artwork Read(const std::vector<std::string>& words) const {
    if (words.size() < 4) Fail("expected: kind id WIDTHxHEIGHT shape [name=value ...]");
    Artwork artwork;
    artwork.lineNumber = m_number;
    artwork.kind = Kind(words[0]);
    artwork.id = Number(words[1], 1, kMaxId, "id");
    Size(words[2], &artwork);
    ShapeOf(words[3], &artwork);
    std::vector<std::string> seen;
    for (size_t i = 4; i < words.size(); ++i) Attribute(words[i], &artwork, &seen);
    const bool icons = artwork.shape == Shape::Icons;
    if (!icons && !artwork.fill.isValid()) Fail("fill=#rrggbb is required");
    if (icons != !artwork.icons.empty())
      Fail("icons=\"...\" goes with the shape icons, and only there");
    if (artwork.width % artwork.cells != 0)
      Fail("width " + std::to_string(artwork.width) + " does not divide into " +
           std::to_string(artwork.cells) + " cells");
    const qsizetype parts = artwork.text.split('|').size();
    if (!artwork.text.isEmpty() && parts != 1 && parts != artwork.cells)
      Fail("text has " + std::to_string(parts) + " parts for " + std::to_string(artwork.cells) +
           " cells");
    if (artwork.icons.size() == 1) artwork.icons.resize(size_t(artwork.cells), artwork.icons[0]);
    if (artwork.icons.size() != size_t(icons ? artwork.cells : 0))
      Fail("icons has " + std::to_string(artwork.icons.size()) + " parts for " +
           std::to_string(artwork.cells) + " cells");
    return artwork;
  }

 private:
  const std::string& m_source;
  int m_number;
  const Palettes& m_palettes;
};

}  // namespace

std::vector<Artwork> ParseDescriptions(const std::string& text, const std::string& source) {
  std::vector<Artwork> pictures;
  std::map<std::pair<ArtworkKind, uint32_t>, int> described;  // to the line number
  LineReader::Palettes palettes;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    const LineReader reader(source, number, palettes);
    const std::vector<std::string> words = reader.Words(line);
    if (words.front() == "palette") {
      if (words.size() != 3) reader.Fail("expected: palette NAME \"CELL|CELL...\"");
      if (!palettes.emplace(words[1], reader.Icons(words[2])).second)
        reader.Fail("palette '" + words[1] + "' described twice");
      continue;
    }
    Artwork artwork = reader.Read(words);
    auto [at, added] = described.emplace(std::make_pair(artwork.kind, artwork.id), number);
    if (!added)
      reader.Fail("id " + std::to_string(artwork.id) + " already described on line " +
                  std::to_string(at->second));
    pictures.push_back(std::move(artwork));
  }
  if (pictures.empty()) throw DescriptionError(source + ": describes no picture");
  return pictures;
}

QString ArtworkFileName(const Artwork& artwork) {
  const char* kind = artwork.kind == ArtworkKind::Icon ? "icon" : "bitmap";
  return QString("%1-%2.png").arg(kind).arg(artwork.id);
}
