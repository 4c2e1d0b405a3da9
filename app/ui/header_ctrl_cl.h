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

  // The gradient is kept but the fill stays flat.
  void SetBkColor(int red, int green, int blue, int gradient);
  COLORREF GetBkColor() const;
  int GetGradient() const { return m_gradient; }
  void SetHeightFactor(float factor);
  float GetHeightFactor() const { return m_heightFactor; }
  // Kept for callers that read it back; captions are drawn black.
  void SetTextColor(COLORREF colour) { m_textColour = colour; }
  COLORREF GetTextColor() const { return m_textColour; }
  int GetFontHeight() const { return m_fontHeight; }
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
  int m_gradient = 8;
  float m_heightFactor = 1.0f;
  int m_fontHeight;  // cell height of the caption font, pixels
  COLORREF m_textColour = 0;
  QImage m_image;  // the off-screen picture the paint shows
};
