// Scene flow: change requests, readiness, intro and outro ends, curtains.
#pragma once

#include <functional>
#include <string>

#include "core/events/hub_event.h"

// Pairs each scene-flow event with the method that raises it: listeners subscribe to the event,
// senders call the method. SceneControl answers a change request with OutroFinished() after its
// outro time, and scene ready with IntroFinished() after its intro time.
class SceneEvents {
 public:
  using SceneActionExplicitString = std::function<void(const std::string&)>;
  using SceneActionExplicitBool = std::function<void(bool)>;
  using SceneActionImplicit = std::function<void()>;

  HubEvent<const std::string&> ChangeSceneEvent;
  HubEvent<const std::string&> DisplayInfoEvent;
  HubEvent<bool> InfoButtonsEvent;
  // Raised by CloseInfo(), whose name differs from the event's.
  HubEvent<> HideInfoEvent;
  HubEvent<> SceneReadyEvent;
  HubEvent<> OutroFinishedEvent;
  HubEvent<> IntroFinishedEvent;
  HubEvent<> CurtainsClosedEvent;
  HubEvent<> CurtainsOpenedEvent;

  void ChangeScene(const std::string& newSceneName);
  void DisplayInfo(const std::string& infoType);
  void InfoButtonsEnable(bool visible);
  void CloseInfo();
  void SceneReady();
  void OutroFinished();
  void IntroFinished();
  void CurtainsClosed();
  void CurtainsOpened();
};
