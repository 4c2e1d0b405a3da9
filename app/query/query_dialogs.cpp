/*
 * Registers a factory for the query dialog that looks up its host at each run, not at
 * registration.
 */
#include "query/query_dialogs.h"

#include <memory>

#include "query/dlg_query.h"
#include "query/query_host.h"
#include "ui/dialog_registry.h"

void RegisterQueryDialog() {
  RegisterDialog(DlgQuery::IDD, [](QWidget* parent) {
    return std::make_unique<DlgQuery>(parent, QueryHost(), DlgQuery::kQueryMode);
  });
}
