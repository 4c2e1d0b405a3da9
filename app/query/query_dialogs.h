#pragma once
// The attribute query (50022) registered in query mode for the launcher,
// which runs it by template id.

void RegisterQueryDialog();
