#include "content/autopilot/Autopilot.h"

#include <cmath>
#include <limits>

#include "content/glue/DriverControls.h"
#include "engine/input.h"
#include "engine/physics/physics.h"
#include "engine/prefs.h"
#include "engine/settings.h"
#include "engine/ui.h"
#include "game/level/MainScript.h"
#include "game/objectives/CharacterScript.h"
#include "game/objectives/DemoChar_2.h"
#include "game/objectives/DermonLevel2ndScript.h"
#include "game/objectives/DropCharacterSystem.h"
#include "game/objectives/Farming.h"
#include "game/objectives/Level2script.h"
#include "game/objectives/MakeAJoint.h"
#include "game/objectives/ObjectiveState.h"
#include "game/objectives/charcterDestinition.h"
#include "game/state/LevelChoice.h"
#include "game/state/Progress.h"
#include "game/state/StaticVariablestwo.h"

namespace furrow::content {

using game::LevelChoice;
using game::ObjectiveState;

namespace {

// Signed turn in degrees from `forward` to `to` on the ground plane; positive turns right.
float headingError(Vec3 forward, Vec3 to) {
  float cross = forward.z * to.x - forward.x * to.z;
  float dot = forward.x * to.x + forward.z * to.z;
  return std::atan2(cross, dot) * kRadToDeg;
}

GameObject* nearest(const std::vector<GameObject*>& objects, Vec3 from) {
  GameObject* best = nullptr;
  float bestDist = std::numeric_limits<float>::max();
  for (GameObject* o : objects) {
    Vec3 d = o->transform().position() - from;
    float dist = d.x * d.x + d.z * d.z;
    if (dist < bestDist) {
      bestDist = dist;
      best = o;
    }
  }
  return best;
}

template <class T>
std::vector<GameObject*> objectsWith(Scene& scene) {
  std::vector<GameObject*> out;
  scene.eachComponent<T>([&](T& c) {
    if (c.isActiveAndEnabled()) out.push_back(&c.gameObject());
  });
  return out;
}

// The free-standing implement that a level hitches, by the name of its parent object.
const char* implementOf(int level) {
  switch (level) {
    case 2: return "CultivatorSimple";
    case 3:
    case 5: return "Sprayer";
    case 4: return "SeedDrill";
    case 6: return "RedOrangeCultivator";
    case 8: return "DummyTrolley";
    default: return nullptr;
  }
}

// Real seconds of one screen after which a full run gives up: a menu or results screen needs about
// one, a level at most a few minutes.
constexpr double kMenuPatience = 30;
constexpr double kLevelPatience = 900;

}  // namespace

Autopilot::Autopilot(Engine& engine) : engine_(engine), ui_(engine) {}

void Autopilot::playFullRun(int retries, bool homeAtEnd) {
  mode_ = Mode::FullRun;
  retries_ = triesLeft_ = retries;
  finished_ = lastResults_ = false;
  failure_.clear();
  homeAtEnd_ = homeAtEnd;
}

void Autopilot::playCurrent(double seconds) {
  mode_ = Mode::Level;
  const double now = engine_.time().unscaledTime;
  until_ = seconds < 0 ? -1 : now + seconds;
  // Without a time of its own it still ends: at the latest when the level has had as long as a full
  // run gives one.
  giveUpAt_ = now + kLevelPatience;
  playedLevel_ = false;
  finished_ = false;
  failure_.clear();
}

void Autopilot::giveUp(std::string why) {
  failure_ = std::move(why);
  stopMoving();
  ui_.releaseAll();
  finished_ = true;
  mode_ = Mode::Idle;
}

bool Autopilot::clickOnce(const std::string& target) {
  bool exists = false;
  Button* b = ui_.find(target, exists);
  return b && ui_.click(b);
}

void Autopilot::stopMoving() {
  for (const char* key : {"wheel", "gas", "brake"}) ui_.release(key);
  Input& in = engine_.input();
  in.setVehicle(InputSource::Autopilot, VehicleInput{});
  in.setAxis(InputSource::Autopilot, "Horizontal", 0);
  in.setAxis(InputSource::Autopilot, "Vertical", 0);
  in.setButton(InputSource::Autopilot, "Jump", false);
}

void Autopilot::beforeFrame() {
  if (mode_ == Mode::Idle) return;
  Scene& scene = engine_.scene();
  if (scene.serial() != lastScene_) {
    lastScene_ = scene.serial();
    sceneFrames_ = 0;
    clickedThisScene_ = false;
    sprinted_ = nullptr;
    laneField_ = nullptr;
    ui_.releaseAll();
    stopMoving();
    sceneSince_ = engine_.time().unscaledTime;
    if (scene.name() == game::scenes::Gameplay) levelStart_ = engine_.time().time;
  }
  ++sceneFrames_;
  if (mode_ == Mode::FullRun) {
    double patience = scene.name() == game::scenes::Gameplay ? kLevelPatience : kMenuPatience;
    if (engine_.time().unscaledTime - sceneSince_ > patience) {
      const bool choosing = scene.name() == game::scenes::LevelSelection && !clickedThisScene_;
      giveUp(choosing ? "level " + std::to_string(LevelChoice::of(engine_).LevelCounter) +
                            " cannot be chosen in level selection (it is locked)"
                      : "the run did not move on from the scene '" + scene.name() + "' in " +
                            std::to_string(static_cast<int>(patience)) + " s");
      return;
    }
  }
  if (mode_ == Mode::Level && until_ < 0 && engine_.time().unscaledTime >= giveUpAt_) {
    giveUp("the level did not end within " + std::to_string(static_cast<int>(kLevelPatience)) + " s");
    engine_.log().warning("autopilot: " + failure_ + "; it stops playing");
    return;
  }
  if (mode_ == Mode::Level && until_ >= 0 && engine_.time().unscaledTime >= until_) {
    stopMoving();
    ui_.releaseAll();
    mode_ = Mode::Idle;
    return;
  }
  const std::string& name = scene.name();
  if (name == game::scenes::Gameplay) {
    playedLevel_ = true;
    gameplay();
  } else if (name == game::scenes::GameOver && (mode_ == Mode::FullRun || playedLevel_)) {
    results();
  } else if (mode_ == Mode::FullRun) {
    menus();
  } else {
    // A single level ends when its scene does; given a results screen or a menu, there is no level
    // to play, and nothing to wait for.
    mode_ = Mode::Idle;
  }
}

void Autopilot::menus() {
  const std::string& name = engine_.scene().name();
  if (lastResults_ && name == game::scenes::MainMenu) {  // back home after the last results screen
    finished_ = true;
    mode_ = Mode::Idle;
    return;
  }
  // Give each screen a moment, as a person would, then press its one button once.
  if (clickedThisScene_ || sceneFrames_ < 30) return;
  int level = homeAtEnd_ ? 1 : LevelChoice::of(engine_).LevelCounter;
  if (name == game::scenes::MainMenu)
    clickedThisScene_ = clickOnce("@MainMenu.PlayButton");
  else if (name == game::scenes::LevelSelection)
    clickedThisScene_ = clickOnce("@LevelSelection.LevelNumber(" + std::to_string(level) + ")");
}

void Autopilot::results() {
  if (sceneFrames_ == 1) {
    Prefs& p = engine_.prefs();
    LevelResult r;
    r.level = LevelChoice::of(engine_).LevelCounter;
    r.passed = p.getInt(game::keys::LevelSuccess) == 1;
    r.seconds = engine_.time().time - levelStart_;
    r.stars = p.getInt(game::keys::ThreeStars) == 1 ? 3
              : p.getInt(game::keys::TwoStars) == 1 ? 2
              : p.getInt(game::keys::OneStars) == 1 ? 1
                                                    : 0;
    r.earnings = r.passed ? p.getInt(game::keys::Earning) : 0;
    if (onResult) onResult(r);
    if (mode_ == Mode::Level) {
      mode_ = Mode::Idle;
      return;
    }
    if (r.passed) {
      triesLeft_ = retries_;
      if (r.level >= LevelChoice::of(engine_).MaxLevels) lastResults_ = true;
    } else if (triesLeft_-- <= 0) {
      lastResults_ = true;
      failure_ = "level " + std::to_string(r.level) + " failed " + std::to_string(retries_ + 1) +
                 (retries_ == 0 ? " time" : " times");
    }
    return;
  }
  if (lastResults_) {
    // Let the results screen do its work (the unlock, the stars) before the run ends.
    if (sceneFrames_ < 120) return;
    if (!homeAtEnd_) {
      finished_ = true;
      mode_ = Mode::Idle;
    } else if (!clickedThisScene_) {
      clickedThisScene_ = clickOnce("@GameOverScript.HomeButton");
    }
    return;
  }
  if (mode_ != Mode::FullRun || clickedThisScene_ || sceneFrames_ < 60) return;
  bool passed = engine_.prefs().getInt(game::keys::LevelSuccess) == 1;
  clickedThisScene_ = clickOnce(passed ? "@GameOverScript.Next" : "@GameOverScript.Restart");
}

void Autopilot::drive(GameObject& vehicle, Vec3 target, float maxSpeed) {
  auto* vc = vehicle.getComponent<VehicleController>();
  Vec3 pos = vehicle.transform().position();
  Vec3 to = target - pos;
  float err = headingError(vehicle.transform().forward(), to);
  float speed = vc ? vc->currentSpeed() : 0;
  float wanted = std::fabs(err) > 35 ? std::min(maxSpeed, 8.0f) : maxSpeed;
  VehicleInput in;
  in.steer = std::clamp(err / 25.0f, -1.0f, 1.0f);
  in.throttle = speed < wanted ? 1.0f : 0.0f;
  in.brake = speed > wanted + 4 ? 0.5f : 0.0f;
  if (engine_.settings().steering == SteeringMode::Wheel && driveByHud(in)) return;
  engine_.input().setVehicle(InputSource::Autopilot, in);
}

void Autopilot::hold(const std::string& key, const char* button, bool on) {
  if (on == ui_.holding(key)) return;
  if (!on) {
    ui_.release(key);
    return;
  }
  bool exists = false;
  ui_.press(key, ui_.find(button, exists));
}

bool Autopilot::driveByHud(VehicleInput want) {
  GameObject* wheelObject = engine_.scene().find("SteeringWheel");
  auto* wheel = wheelObject ? wheelObject->getComponent<SteeringWheel>() : nullptr;
  auto* rect = wheelObject ? wheelObject->getComponent<RectTransform>() : nullptr;
  if (!wheel || !rect || !ui_.reachable(wheelObject->getComponent<Button>())) return false;
  engine_.input().setVehicle(InputSource::Autopilot, VehicleInput{});
  hold("gas", "Gas", want.throttle > 0);
  hold("brake", "Brake", want.brake > 0);
  Rect r = rect->screenRect(engine_.ui().screen());
  if (!ui_.holding("wheel")) {
    bool exists = false;
    if (!ui_.press("wheel", ui_.find("SteeringWheel", exists))) return true;
    fingerAngle_ = 0;  // the press is at the centre; the finger goes to the rim's top first
  } else {
    // Round the rim by what the wheel still lacks, a little at a time as a finger moves.
    float lacking = want.steer * wheel->maxAngle - wheel->angle();
    fingerAngle_ += std::clamp(lacking, -40.0f, 40.0f);
  }
  float a = fingerAngle_ * kDegToRad;
  ui_.drag("wheel", r.center() + Vec2(std::sin(a), std::cos(a)) * (r.size().x * 0.4f));
  return true;
}

void Autopilot::walk(GameObject& body, Vec3 target) {
  Input& in = engine_.input();
  in.setButton(InputSource::Autopilot, "Jump", false);
  if (sprinted_ != &body) {
    // One frame of sideways input with the jump button held makes a body run from then on.
    in.setAxis(InputSource::Autopilot, "Horizontal", 0.5f);
    in.setAxis(InputSource::Autopilot, "Vertical", 0);
    in.setButton(InputSource::Autopilot, "Jump", true);
    sprinted_ = &body;
    return;
  }
  float err = headingError(body.transform().forward(), target - body.transform().position());
  in.setAxis(InputSource::Autopilot, "Horizontal", std::clamp(err / 8.0f, -1.0f, 1.0f));
  in.setAxis(InputSource::Autopilot, "Vertical", std::fabs(err) < 20 ? 1.0f : 0.0f);
}

GameObject* Autopilot::workField() const {
  int level = LevelChoice::of(engine_).LevelCounter;
  if (level != 2 && level != 4 && level != 5 && level != 6) return nullptr;
  if (!game::StaticVariablestwo::of(engine_).MakeAJoint) return nullptr;
  auto fields = objectsWith<game::Farming>(engine_.scene());
  return fields.empty() ? nullptr : fields.front();
}

// The field is worked in lanes along its length, back and forth. Each lane is paired with the one
// half a field across, so that every turn is wide enough for a tractor: up lane 0, down lane 4, up
// lane 1, down lane 5, and so on. The next lane end is the target until the vehicle is near it.
Vec3 Autopilot::laneTarget(GameObject& field, Vec3 vehiclePos) {
  constexpr int kLanes = 8;
  Vec3 size(30, 0, 30);
  if (auto* box = field.getComponent<BoxCollider>()) size = box->size;
  const float halfLength = size.z * 0.5f - 6;  // room to turn at the ends, inside the field
  auto laneEnd = [&](int step) {
    int pair = (step / 2) % (kLanes / 2), lane = step % 2 == 0 ? pair : pair + kLanes / 2;
    // Each lane is driven up (even steps) or down (odd steps); its far end is the target.
    float x = -size.x * 0.5f + (static_cast<float>(lane) + 0.5f) * size.x / kLanes;
    float z = step % 2 == 0 ? halfLength : -halfLength;
    return field.transform().transformPoint(Vec3(x, 0, z));
  };
  if (laneField_.get() != &field) {
    laneField_ = &field;
    laneStep_ = -1;  // first the start of lane 0
  }
  Vec3 target = laneStep_ < 0
                    ? field.transform().transformPoint(Vec3(-size.x * 0.5f + size.x / kLanes * 0.5f, 0, -halfLength))
                    : laneEnd(laneStep_);
  Vec3 d = target - vehiclePos;
  if (d.x * d.x + d.z * d.z < 3.0f * 3.0f) ++laneStep_;
  return target;
}

void Autopilot::gameplay() {
  Scene& scene = engine_.scene();
  GameObject* camera = scene.find("Main Camera");
  auto* main = camera ? camera->getComponent<game::MainScript>() : nullptr;
  if (!main) return;
  if (main->Objective && main->Objective->activeInHierarchy()) {
    stopMoving();
    if (sceneFrames_ > 20) clickOnce("@MainScript.OkButton");
    return;
  }
  if (main->watchaddialogue && main->watchaddialogue->activeInHierarchy()) {
    stopMoving();
    clickOnce("WatchAdButton");
    return;
  }
  if (GameObject* rope = scene.find("RopePull")) {
    auto* image = rope->getComponent<Image>();
    if (image && image->enabled()) {
      stopMoving();
      if (!ui_.holding("rope")) {
        bool exists = false;
        ui_.press("rope", ui_.find("RopePull", exists));
      }
      return;
    }
  }
  int level = LevelChoice::of(engine_).LevelCounter;

  // On foot: whichever body answers the joystick now.
  if (auto* walker = scene.findComponent<game::DemoChar_2>()) {
    GameObject& body = walker->gameObject();
    for (const char* key : {"wheel", "gas", "brake"}) ui_.release(key);
    engine_.input().setVehicle(InputSource::Autopilot, VehicleInput{});
    std::vector<GameObject*> targets;
    if (body.getComponent<game::DropCharacterSystem>())
      targets = scene.findAllWithTag("DropBoxChar");
    else if (body.compareTag("CharacterTarget"))
      targets = objectsWith<game::CharacterScript>(scene);
    else if (level == 10 && body.compareTag("Player") && scene.findAllWithTag("Destination").empty())
      targets = objectsWith<game::Farming>(scene);
    else
      targets = scene.findAllWithTag("Destination");
    if (GameObject* t = nearest(targets, body.transform().position()))
      walk(body, t->transform().position());
    else
      stopMoving();
    return;
  }

  // Driving.
  GameObject* vehicle = scene.findWithTag("Player");
  if (!vehicle || !main->Gameplaybuttons || !main->Gameplaybuttons->activeInHierarchy()) {
    stopMoving();
    return;
  }
  Vec3 pos = vehicle->transform().position();
  if (const char* implement = implementOf(level)) {
    game::MakeAJoint* loose = nullptr;
    scene.eachComponent<game::MakeAJoint>([&](game::MakeAJoint& hitch) {
      GameObject* parent = hitch.gameObject().parent();
      if (!loose && hitch.isActiveAndEnabled() && parent && parent->name() == implement) loose = &hitch;
    });
    if (loose) {
      drive(*vehicle, loose->transform().position(), 14);
      return;
    }
  }
  auto crops = objectsWith<game::Level2script>(scene);
  if (!crops.empty()) {
    // The nearest crop ahead rather than the nearest at all: a plant just beside the harvester
    // would have it turn in circles around it.
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (GameObject* crop : crops) {
      Vec3 to = crop->transform().position() - pos;
      float score = std::sqrt(to.x * to.x + to.z * to.z) *
                    (1 + std::fabs(headingError(vehicle->transform().forward(), to)) / 30.0f);
      if (score < bestScore) bestScore = score, best = crop;
    }
    // A plant inside the turning circle cannot be reached by turning: drive on straight until it can.
    constexpr float kTurnRadius = 7;
    Vec3 to = best->transform().position() - pos;
    float err = std::fabs(headingError(vehicle->transform().forward(), to)) * kDegToRad;
    bool reachable = std::sqrt(to.x * to.x + to.z * to.z) >= 2 * kTurnRadius * std::sin(std::min(err, kPi / 2));
    drive(*vehicle, reachable ? best->transform().position() : pos + vehicle->transform().forward() * 10.0f, 14);
    return;
  }
  if (GameObject* field = workField()) {
    // The work button is pressed on every entry: leaving the field ends the work.
    GameObject* dig = scene.find(level == 5 ? "Shower" : "DigButton");
    auto* digImage = dig ? dig->getComponent<Image>() : nullptr;
    bool inside = digImage && digImage->enabled();
    if (inside && !ObjectiveState::of(engine_).ExitNow) clickOnce(level == 5 ? "Shower" : "DigButton");
    drive(*vehicle, laneTarget(*field, pos), 10);
    return;
  }
  std::vector<GameObject*> targets = scene.findAllWithTag("Destination");
  if (level == 9 || level == 10) {
    auto fields = objectsWith<game::Farming>(scene);
    targets.insert(targets.end(), fields.begin(), fields.end());
  }
  if (GameObject* t = nearest(targets, pos))
    drive(*vehicle, t->transform().position(), 20);
  else
    stopMoving();
}

}  // namespace furrow::content
