/*
 * Rules out a null link before asking it, and hands the login answer back after reporting a
 * refusal.
 */
#include "login/logged_in_check.h"

#include "map_comm.h"
#include "ui/message_box.h"

bool IsLoggedIn(CMapComm* link) { return link && link->isLog(); }

bool CheckLoggedIn(QWidget* owner, bool loggedIn) {
  if (!loggedIn) MessageBox(owner, L"尚未登录到服务器！", nullptr, MB_OK);
  return loggedIn;
}
