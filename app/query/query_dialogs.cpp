#include "query_dialogs.h"

#include <memory>

#include "dialog_registry.h"
#include "dlg_query.h"
#include "kel_mapper_view.h"

void RegisterQueryDialog() {
  RegisterDialog(DlgQuery::IDD, [](QWidget* parent) {
    return std::make_unique<DlgQuery>(parent, g_pMapperView, DlgQuery::kQueryMode);
  });
}
