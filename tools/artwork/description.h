// One picture as a description line names it: what it is, its id and
// size, the shape it shows and the colours it is painted in.
#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

enum class ArtworkKind {
  Icon,    // transparent where nothing is painted
  Bitmap,  // opaque: its background is painted
};

// Icons: each cell shows named icons, one over the other (`icons` below).
// Label: the whole cell filled, its text as large as the cell allows.
enum class Shape { Disc, Square, Diamond, Arrow, Pin, Flag, Target, Label, Icons };

// One icon of a cell: a design of the icon theme ("actions/gps", its
// context folder and name) or one of the generator's own pictograms
// ("own/point"), painted in its own colours or, with a tint, with the
// tint in place of the theme's text colour.
struct IconLayer {
  bool own = false;
  QString context;  // the theme's folder ("actions"); "own" for a pictogram
  QString name;
  std::optional<QColor> tint;
};
using IconCell = std::vector<IconLayer>;  // bottom first

struct Artwork {
  ArtworkKind kind = ArtworkKind::Icon;
  uint32_t id = 0;
  int width = 0;
  int height = 0;
  Shape shape = Shape::Disc;
  int turns = 0;                // Arrow: eighths of a turn clockwise from north
  QColor fill;                  // the shape's inside
  std::optional<QColor> line;   // the shape's outline; none: not outlined
  std::optional<QColor> back;   // none: transparent icon, white bitmap
  QColor ink = Qt::white;       // the text
  QString text;                 // drawn over the shape's middle; may be empty
  std::optional<QColor> mark;   // a small disc in the top right corner
  int cells = 1;                // equal cells side by side, each painted alike
  std::vector<IconCell> icons;  // Icons: one per cell
  int lineNumber = 0;           // where it was described
};

// A line that cannot be read, with "name:line: what was wrong" as message.
class DescriptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The pictures of a description file's text, in the order described;
// `source` names the file in error messages. Throws DescriptionError.
std::vector<Artwork> ParseDescriptions(const std::string& text, const std::string& source);

// "icon-251.png": the file a picture is written to and the name it has in
// the program's compiled-in resources.
QString ArtworkFileName(const Artwork& artwork);
