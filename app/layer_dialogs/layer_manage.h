#pragma once
// The commands of the layer dialog's tool bar, which the dialog sends to
// the page shown: each page acts on its own kind of layer.

#include "cmd_ui.h"

// The tool bar's commands.
inline constexpr UINT ID_LAYER_TO_BOTTOM = 32829;
inline constexpr UINT ID_LAYER_MOVE_DOWN = 32830;
inline constexpr UINT ID_LAYER_MOVE_UP = 32832;
inline constexpr UINT ID_LAYER_TO_TOP = 32833;
inline constexpr UINT ID_LAYER_REMOVE = 32873;
inline constexpr UINT ID_LAYER_CREATE = 32881;
inline constexpr UINT ID_LAYER_OPEN = 32882;

class CLayerManage {
 public:
  virtual ~CLayerManage() = default;
  virtual void MoveToBottom() = 0;
  virtual void MoveToTop() = 0;
  virtual void MoveDown() = 0;
  virtual void MoveUp() = 0;
  virtual void RemoveLayer() = 0;
  virtual void CreateLayer() = 0;
  virtual void OpenLayer() = 0;
  virtual void OnUpdateOpenLayer(CCmdUI* cmdUI) = 0;
  virtual void OnUpdateCreateLayer(CCmdUI* cmdUI) = 0;
  virtual void OnUpdateRemoveLayer(CCmdUI* cmdUI) = 0;
  virtual void OnUpdateMoveToBottom(CCmdUI* cmdUI) = 0;
  virtual void OnUpdateMoveToTop(CCmdUI* cmdUI) = 0;
  virtual void OnUpdateMoveDown(CCmdUI* cmdUI) = 0;
  virtual void OnUpdateMoveUp(CCmdUI* cmdUI) = 0;
};
