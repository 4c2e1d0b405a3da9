/*
 * Walks the names in list order and shows an OK box for each, so an empty list shows nothing.
 */
#include "projects/layer_errors.h"

#include "ui/message_box.h"

void ShowLayerErrors(QWidget* owner, const std::vector<Geo_string>& layerNames) {
  for (const Geo_string& name : layerNames) {
    const Geo_string text = Geo_string(L"图层 \"") + name +
                            L"\" 加载失败！\r\n请检查图层文件是否存在、坐标系统是否匹配！";
    MessageBox(owner, text.c_str(), nullptr, MB_OK);
  }
}
