/*
 * Keeps two separate trees of raw pointers: owners delete what they own, and parents only list
 * their controls. Each owned component's destructor removes itself from its owner's list, which is
 * what ends the owner's deleting loop.
 */
#include "platform/forms/Classes.h"

#include <algorithm>

namespace forms {

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
  if (FOwner) FOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  while (!FComponents.empty()) delete FComponents.back();  // each removes itself from the list
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::RemoveComponent(TComponent* c) {
  auto it = std::find(FComponents.begin(), FComponents.end(), c);
  if (it != FComponents.end()) FComponents.erase(it);
}

TControl::~TControl() {
  // Children are not freed here; clearing their FParent keeps their own later SetParent from
  // touching this list.
  for (TControl* child : FControls) child->FParent = nullptr;
  SetParent(nullptr);
}

void TControl::SetParent(TControl* parent) {
  if (FParent == parent) return;
  if (FParent) {
    auto& siblings = FParent->FControls;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  FParent = parent;
  if (FParent) FParent->FControls.push_back(this);
}

}  // namespace forms
