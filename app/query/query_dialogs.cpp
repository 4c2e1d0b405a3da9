#include "query_dialogs.h"

#include <memory>

#include "dialog_registry.h"
#include "dlg_query.h"
#include "query_host.h"

void RegisterQueryDialog() {
  RegisterDialog(DlgQuery::IDD, [](QWidget* parent) {
    return std::make_unique<DlgQuery>(parent, QueryHost(), DlgQuery::kQueryMode);
  });
}
