#pragma once
// The check of the dialogs that send to the data server: while the link is
// not logged in they send nothing and say so, "尚未登录到服务器！".

class CMapComm;
class QWidget;

// A null link is one that is not logged in.
bool IsLoggedIn(CMapComm* link);

// True when logged in; otherwise shows the message over `owner` and
// answers false.
bool CheckLoggedIn(QWidget* owner, bool loggedIn);
inline bool CheckLoggedIn(QWidget* owner, CMapComm* link) {
  return CheckLoggedIn(owner, IsLoggedIn(link));
}
