#pragma once
// The pictures of the layer dialog, drawn by the program: the image list of
// its layer lists (IDB_LAYER_LIST with 15-pixel images,
// IDB_LAYER_LIST_HIRES with 30-pixel ones) and the buttons of its tool bar
// (IDR_LAYER_TOOL_BAR with 16 x 15 buttons, IDR_LAYER_TOOL_BAR_LARGE with
// 32 x 32 ones). Every picture stands on magenta, the key colour.

#include <QImage>
#include <vector>

#include "gdi/gdi_types.h"

// The large pictures serve the high-resolution screen.
bool UsesLargeLayerPictures();

inline constexpr int kSmallLayerImage = 15;
inline constexpr int kLargeLayerImage = 30;

// The images side by side, as many as the lists use (17); an empty image
// for another id.
QImage LayerListStrip(UINT resource);

// What a tool-bar button shows.
enum class LayerButtonPicture { Create, Open, ToBottom, MoveDown, MoveUp, ToTop, Remove, Blank };
// One button's picture of the bar `resource`; an empty image for another
// id.
QImage LayerButtonImage(UINT resource, LayerButtonPicture picture);
