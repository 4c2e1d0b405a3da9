#pragma once
// The attribute query (IDD_QUERY_DIALOG) registered in query mode for the
// launcher, which runs it by template id.

void RegisterQueryDialog();
