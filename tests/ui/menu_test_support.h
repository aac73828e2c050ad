// Menus as scene content builds them, for the interface's tests: the object made inactive, the
// menu and its parts added and set up, then woken (which registers the menu, hidden).
#pragma once

#include <functional>
#include <string>

#include "engine/gameobject.h"
#include "engine/transform.h"
#include "ui/scale_in.h"

namespace test_support {

template <class T>
T* BuildMenu(const std::string& name, const std::function<void(T&)>& setUp = {},
             engine::Transform* parent = nullptr) {
  engine::GameObject* go = engine::CreateGameObject(name, parent);
  go->SetActive(false);
  T* menu = go->AddComponent<T>();
  if (setUp) setUp(*menu);
  go->SetActive(true);
  return menu;
}

// A part of a menu that moves with it (as a scale), on its own child object.
inline ScaleIn* MenuElement(engine::Transform* menu, const std::string& name, float timeIn = 1.f,
                            float timeOut = 0.5f) {
  auto* e = engine::CreateGameObject(name, menu)->AddComponent<ScaleIn>();
  e->DoTransitionWithParentMenu = true;
  e->transitionTimeIn = timeIn;
  e->transitionTimeOut = timeOut;
  return e;
}

}  // namespace test_support
