// The flight shared by the coin bursts: after the component's move delay, its object moves from
// where it stands to `goal` and scales from 1 to `scale` over the component's duration on the
// smooth curve, handing every step to the component's Move and Scale.
#pragma once

#include "core/interpolator.h"
#include "core/monobehaviours_extensions.h"
#include "engine/object.h"
#include "engine/transform.h"

template <class Flyer>
void StartParticleFlight(Flyer* flyer, engine::Vector3 goal, float scale) {
  engine::Vector3 goalScale(scale, scale, scale);
  engine::Ref<Flyer> self(flyer);
  MonobehavioursExtensions::_PlayDelayed(
      flyer,
      [self, goal, goalScale] {
        Flyer* me = self.get();
        if (!me) return;
        MonobehavioursExtensions::_Interpolate(
            me, me->duration,
            [self](engine::Vector3 v, bool done) {
              if (auto* m = self.get()) m->Move(v, done);
            },
            me->transform()->position(), goal, Interpolator::Smooth);
        MonobehavioursExtensions::_Interpolate(
            me, me->duration,
            [self](engine::Vector3 v, bool done) {
              if (auto* m = self.get()) m->Scale(v, done);
            },
            engine::Vector3::one(), goalScale, Interpolator::Smooth);
      },
      flyer->moveDelay);
}
