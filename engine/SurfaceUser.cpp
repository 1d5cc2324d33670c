// The list of the components that keep surfaces of an engine's display, under one lock: sprites
// come and go on the main thread, and the engine may look them up on the frame thread after a loss.
#include "engine/SurfaceUser.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct Users {
  std::mutex lock;
  std::vector<std::pair<const forms::TComponent*, TKssSurfaceUser*>> list;
};

Users& TheUsers() {
  static Users users;
  return users;
}

}  // namespace

TKssSurfaceUser::TKssSurfaceUser(const forms::TComponent* self) {
  Users& users = TheUsers();
  std::lock_guard hold(users.lock);
  users.list.emplace_back(self, this);
}

TKssSurfaceUser::~TKssSurfaceUser() {
  Users& users = TheUsers();
  std::lock_guard hold(users.lock);
  std::erase_if(users.list, [this](const auto& entry) { return entry.second == this; });
}

TKssSurfaceUser* TKssSurfaceUser::Of(const forms::TComponent* component) {
  if (component == nullptr) return nullptr;
  Users& users = TheUsers();
  std::lock_guard hold(users.lock);
  const auto found = std::find_if(users.list.begin(), users.list.end(),
                                  [component](const auto& entry) { return entry.first == component; });
  return found == users.list.end() ? nullptr : found->second;
}

}  // namespace engine
