#pragma once
// The commands of the layer dialog's tool bar, which the dialog sends to
// the page shown: each page acts on its own kind of layer.

#include "resources/resource_ids.h"
#include "ui/cmd_ui.h"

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
