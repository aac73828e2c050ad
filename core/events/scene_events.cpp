/*
 * Logs each scene-flow message and then raises it. The handlers run inside the call, so whatever
 * they trigger has begun by the time the method returns.
 */
#include "core/events/scene_events.h"

#include "core/log_util.h"
#include "engine/text_format.h"

// The name goes on by reference, so a handler that needs it after the call must copy it.
void SceneEvents::ChangeScene(const std::string& newSceneName) {
  LogUtil::EventJoined("ChangeScene ", newSceneName);
  ChangeSceneEvent.Raise(newSceneName);
}

void SceneEvents::DisplayInfo(const std::string& infoType) {
  LogUtil::EventJoined("DisplayInfo ", infoType);
  DisplayInfoEvent.Raise(infoType);
}

void SceneEvents::InfoButtonsEnable(bool visible) {
  LogUtil::EventJoined("InfoButtonsEnable ", engine::FormatBool(visible));
  // FormatBool serves the log line only; handlers receive the bool itself.
  InfoButtonsEvent.Raise(visible);
}

void SceneEvents::CloseInfo() {
  LogUtil::Event("CloseInfo");
  HideInfoEvent.Raise();
}

void SceneEvents::SceneReady() {
  LogUtil::Event("SceneReady");
  SceneReadyEvent.Raise();
}

void SceneEvents::OutroFinished() {
  LogUtil::Event("OutroFinished");
  OutroFinishedEvent.Raise();
}

void SceneEvents::IntroFinished() {
  LogUtil::Event("IntroFinished");
  IntroFinishedEvent.Raise();
}

void SceneEvents::CurtainsClosed() {
  LogUtil::Event("CurtainsClosed");
  CurtainsClosedEvent.Raise();
}

void SceneEvents::CurtainsOpened() {
  LogUtil::Event("CurtainsOpened");
  CurtainsOpenedEvent.Raise();
}
