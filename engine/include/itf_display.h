#pragma once
// The drawing surface of the map engine and its two companions on the
// screen display. Slot order is binding (see itf_obj.h); each interface
// continues from ITF_Persist at slot 11.
//
// A display holds a device context, a display transformation, a back
// colour and one current symbol of each kind, and draws a geometry with the
// symbol of the geometry's kind (points: point symbol; paths and polylines:
// line symbol; rings, polygons, envelopes, circles, ellipses: fill symbol).
// It changes its surface only while idle and draws only between
// StartDrawing and FinishDrawing: outside those states the operations
// answer 0 and change nothing. The Ptr forms take plain pointers, refuse
// null and forward to the forms taking smart pointers.

#include "itf_symbol.h"

namespace korvath_map {

class ITF_Display : public ITF_Persist {
 public:
  virtual int SetDisplayTransPtr(ITF_DisplayTrans* trans) = 0;      // slot 11
  virtual int GetDisplayTransPtr(ITF_DisplayTrans** out) = 0;       // slot 12
  virtual int SetDC(HDC dc) = 0;                                    // slot 13: not owned
  virtual int GetDC(HDC* out) = 0;                                  // slot 14
  virtual int SetDeviceFrame(const RECT* frame) = 0;                // slot 15
  virtual int GetDeviceFrame(RECT* out) = 0;                        // slot 16
  virtual int SetBackColor(COLORREF colour) = 0;                    // slot 17: paints the frame
  virtual COLORREF GetBackColor() = 0;                              // slot 18
  virtual int StartDrawing() = 0;                                   // slot 19: prepares the symbols
  virtual int FinishDrawing() = 0;                                  // slot 20
  virtual int IsDrawing() = 0;                                      // slot 21
  virtual int SetSymbolPtr(ITF_Symbol* symbol) = 0;                 // slot 22
  virtual int GetSymbolPtr(int32_t kind, ITF_Symbol** out) = 0;     // slot 23
  virtual int DrawGeometryPtr(ITF_Geometry* geometry) = 0;          // slot 24
  virtual uint32_t DrawGeometryStreamPtr(ITF_StreamX* stream) = 0;  // slot 25: bytes consumed
  // A record built in memory (it carries no length, so never stored bytes).
  virtual int DrawGeometryBytes(const void* record) = 0;  // slot 26
  virtual int DrawTextPtr(ITF_Geometry* geometry, const wchar_t* text,
                          RECT* textRect) = 0;  // slot 27
  virtual int DrawTextAt(const double* x, const double* y, const wchar_t* text,
                         RECT* textRect) = 0;                           // slot 28
  virtual int EraseEnvelope(const Gis_EnvelopeRect* envelope) = 0;      // slot 29: null the frame
  virtual int CopyTo(HDC dest, const RECT* destRect, DWORD rop) = 0;    // slot 30
  virtual int Refresh() = 0;                                            // slot 31: presents
  virtual int32_t GetTopOverlayCacheId() = 0;                           // slot 32: -1 none
  virtual int SetDisplayTrans(Gis_ObjPtr<ITF_DisplayTrans> trans) = 0;  // slot 33
  virtual int GetDisplayTrans(Gis_ObjPtr<ITF_DisplayTrans>* out) = 0;   // slot 34
  virtual int SetSymbol(Gis_ObjPtr<ITF_Symbol> symbol) = 0;             // slot 35: keeps a clone
  // A clone of the current symbol of the kind, never the display's own.
  virtual int GetSymbol(int32_t kind, Gis_ObjPtr<ITF_Symbol>* out) = 0;     // slot 36
  virtual int DrawGeometry(Gis_ObjPtr<ITF_Geometry> geometry) = 0;          // slot 37
  virtual uint32_t DrawGeometryStream(Gis_ObjPtr<ITF_StreamX> stream) = 0;  // slot 38
  virtual int DrawText(Gis_ObjPtr<ITF_Geometry> geometry, const wchar_t* text,
                       RECT* textRect) = 0;  // slot 39
  virtual int32_t GetOverlayCacheId() = 0;   // slot 40: -1 none
  virtual int32_t GetCacheId() = 0;          // slot 41: the layer cache; -1 none

 protected:
  ~ITF_Display() = default;
};

// The screen display's cache bitmaps, kept under ids that are never
// reused. An unknown id answers 0 and changes nothing. Compositing a cache
// at (dx, dy) shows it moved left by dx and up by dy.
class ITF_DisplayCache : public ITF_Persist {
 public:
  virtual int32_t CreateCacheInFrame(const RECT* frame, COLORREF back, uint8_t spare,
                                     uint8_t transparent, DWORD rop) = 0;  // slot 11
  // The new id; -1 while drawing (no id is negative).
  virtual int32_t CreateCache(COLORREF back, uint8_t spare, uint8_t transparent,
                              DWORD rop) = 0;                    // slot 12
  virtual int32_t GetCacheCount() = 0;                           // slot 13
  virtual int GetCacheIdAt(int32_t index, int32_t* id) = 0;      // slot 14: ascending ids
  virtual int RemoveCache(int32_t id) = 0;                       // slot 15
  virtual void RemoveAllCaches() = 0;                            // slot 16
  virtual int SetCacheFixedSize(int32_t id, uint8_t fixed) = 0;  // slot 17
  virtual int GetCacheFixedSize(int32_t id, uint8_t* out) = 0;   // slot 18
  virtual int SetCacheSize(int32_t id, int32_t width, int32_t height) = 0;             // slot 19
  virtual int GetCacheDC(int32_t id, HDC* out) = 0;                                    // slot 20
  virtual int GetCacheOldBitmap(int32_t id, HBITMAP* out) = 0;                         // slot 21
  virtual int DrawCache(HDC dest, int32_t id) = 0;                                     // slot 22
  virtual int DrawCacheAt(HDC dest, int32_t id, int32_t dx, int32_t dy) = 0;           // slot 23
  virtual int DrawCacheRect(HDC dest, int32_t id, const RECT* rect) = 0;               // slot 24
  virtual int CommitCache(int32_t id) = 0;                                             // slot 25
  virtual int CommitCacheAt(int32_t id, int32_t dx, int32_t dy) = 0;                   // slot 26
  virtual int CommitCacheRect(int32_t id, const RECT* rect) = 0;                       // slot 27
  virtual int SetCacheBackColor(int32_t id, COLORREF colour) = 0;                      // slot 28
  virtual int GetCacheBackColor(int32_t id, COLORREF* out) = 0;                        // slot 29
  virtual int SetCacheSymbolPtr(int32_t id, ITF_Symbol* symbol) = 0;                   // slot 30
  virtual int GetCacheSymbolPtr(int32_t id, int32_t kind, ITF_Symbol** out) = 0;       // slot 31
  virtual int DrawGeometryInCachePtr(int32_t id, ITF_Geometry* geometry) = 0;          // slot 32
  virtual uint32_t DrawGeometryStreamInCachePtr(int32_t id, ITF_StreamX* stream) = 0;  // slot 33
  virtual int DrawGeometryBytesInCache(int32_t id, const void* record) = 0;            // slot 34
  virtual int DrawTextInCachePtr(int32_t id, ITF_Geometry* geometry, const wchar_t* text,
                                 RECT* textRect) = 0;  // slot 35
  virtual int DrawTextAtInCache(int32_t id, const double* x, const double* y, const wchar_t* text,
                                RECT* textRect) = 0;                           // slot 36
  virtual int CopyBaseToCacheShifted(int32_t id, int32_t dy, int32_t dx) = 0;  // slot 37
  virtual int CopyBaseRectToCache(int32_t id, const RECT* rect) = 0;           // slot 38
  virtual int DrawCacheIntoCacheAt(int32_t srcId, int32_t dstId, int32_t dx,
                                   int32_t dy) = 0;  // slot 39
  virtual int DrawCacheRectIntoCache(int32_t srcId, int32_t dstId,
                                     const RECT* rect) = 0;                          // slot 40
  virtual int EraseCacheEnvelope(int32_t id, const Gis_EnvelopeRect* envelope) = 0;  // slot 41
  virtual void EraseEnvelopeInAllCaches(const Gis_EnvelopeRect* envelope) = 0;       // slot 42
  virtual int DrawCacheToScreen(int32_t id) = 0;                                     // slot 43
  virtual int CopyScreenToCacheShifted(int32_t id, int32_t dy, int32_t dx) = 0;      // slot 44
  virtual int SetCacheSymbol(int32_t id, Gis_ObjPtr<ITF_Symbol> symbol) = 0;         // slot 45
  // The cache's own symbol (no clone).
  virtual int GetCacheSymbol(int32_t id, int32_t kind, Gis_ObjPtr<ITF_Symbol>* out) = 0;  // 46
  virtual int DrawGeometryInCache(int32_t id, Gis_ObjPtr<ITF_Geometry> geometry) = 0;     // slot 47
  virtual uint32_t DrawGeometryStreamInCache(int32_t id,
                                             Gis_ObjPtr<ITF_StreamX> stream) = 0;  // slot 48
  virtual int DrawTextInCache(int32_t id, Gis_ObjPtr<ITF_Geometry> geometry, const wchar_t* text,
                              RECT* textRect) = 0;  // slot 49

 protected:
  ~ITF_DisplayCache() = default;
};

// Moving and zooming the screen display's view, and panning its picture
// while the stylus drags it. The view operations are refused while the
// display draws or pans; they change the transformation only (the caller
// redraws).
class ITF_ScreenBrowser : public ITF_Persist {
 public:
  virtual int BeginPan(const POINT* point) = 0;                         // slot 11
  virtual int PanTo(const POINT* point) = 0;                            // slot 12
  virtual int EndPan() = 0;                                             // slot 13
  virtual int SetScale(const double* scale) = 0;                        // slot 14
  virtual int CenterAtDevicePoint(const POINT* point) = 0;              // slot 15
  virtual int CenterAt(const double* xy) = 0;                           // slot 16
  virtual int ZoomInRect(const RECT* rect) = 0;                         // slot 17
  virtual int ZoomOutRect(const RECT* rect) = 0;                        // slot 18
  virtual int ZoomInToEnvelope(const Gis_EnvelopeRect* envelope) = 0;   // slot 19
  virtual int ZoomOutToEnvelope(const Gis_EnvelopeRect* envelope) = 0;  // slot 20

 protected:
  ~ITF_ScreenBrowser() = default;
};

}  // namespace korvath_map
