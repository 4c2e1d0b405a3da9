#pragma once
// The styled list's column header: filled flat in one colour, captions in
// the header font, all aligned as column 0 is, with a separator picture on
// the left edge of every item but the first. Its height is what Qt lays
// out times a factor.

#include <QHeaderView>
#include <QImage>
#include <string>

#include "gdi/gdi_types.h"

class CHeaderCtrlCl : public QHeaderView {
 public:
  explicit CHeaderCtrlCl(QWidget* parent = nullptr);

  // One character per column, in the order the columns were inserted:
  // '0' left, '1' centre, '2' right.
  const std::string& GetAlignment() const { return m_alignment; }
  void AppendAlignment(char alignment) { m_alignment += alignment; }

  // The fill is flat; captions are drawn black.
  void SetBkColor(int red, int green, int blue);
  COLORREF GetBkColor() const;
  void SetHeightFactor(float factor);
  // The font the captions are drawn in, and where section `section`'s
  // caption goes (viewport coordinates, before the viewport's clip), aligned
  // by GetAlignment's first character.
  QFont CaptionQFont() const;
  QRect CaptionBox(int section) const;
  Qt::Alignment CaptionAlignment() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void DrawHeader(HDC dc, const RECT& client);

  std::string m_alignment;
  int m_red = 171, m_green = 199, m_blue = 235;
  float m_heightFactor = 1.0f;
  int m_fontHeight;  // cell height of the caption font, pixels
  QImage m_image;    // the off-screen picture the paint shows
};
