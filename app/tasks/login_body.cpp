#include "login_body.h"

#include "geo_gbk_field.h"

namespace {

// Of the password field's 32 bytes the server reads 28.
constexpr std::size_t kPasswordBytes = 28;

}  // namespace

Comm_Login MakeLoginBody(const Geo_string& user, const Geo_string& password) {
  Comm_Login login;
  Geo_FillGbkField(login.userName, sizeof login.userName, user);
  Geo_FillGbkField(login.password, sizeof login.password, password, kPasswordBytes);
  return login;
}
