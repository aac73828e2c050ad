// Routes the system back key to the most recently enabled back-key handler.
#pragma once

#include <vector>

#include "core/mono_singleton.h"
#include "engine/object.h"

class BackButtonManager : public MonoSingleton<BackButtonManager> {
 public:
  // A handler joins the stack while it is enabled (only while the manager exists).
  class BackButtonBase : public engine::Component {
   public:
    virtual void OnBackPressed() = 0;

   protected:
    void OnEnable() override;
    void OnDisable() override;
  };

  const std::vector<engine::Ref<BackButtonBase>>& backButtons() const { return backButtons_; }

 protected:
  void Update() override;

 private:
  friend class BackButtonBase;
  void Register(BackButtonBase* backButton);
  void Remove(BackButtonBase* backButton);

  std::vector<engine::Ref<BackButtonBase>> backButtons_;
};
