/*
 * Keeps one process-wide Sdk in a slot that Init fills and Shutdown empties. Each other static
 * operation takes a shared reference from the slot, and when the slot is empty it does nothing and
 * returns false where it returns a result. Tracking and profile calls take the identity and
 * presets as one State, build a record through BuildRecord and queue it on the consumer. Preset
 * changes replace the whole set while holding registrationMutex_ and then stateMutex_, always in
 * that order.
 */
#include "analytics/core/sdk.h"

#include <cstdlib>
#include <ctime>
#include <exception>

#include "analytics/core/delivery.h"
#include "analytics/core/record_checks.h"

namespace usage_analytics {
namespace {

// The instance pointer changes only at Init and Shutdown; operations take a
// reference under the lock, so an instance outlives every call using it.
// Never destroyed: detached delivery threads may still ask for it while the
// process ends.
struct InstanceSlot {
  // Guards instance; Init, Instance and both forms of Shutdown take it.
  std::mutex mutex;
  // Null before Init and after a Shutdown.
  std::shared_ptr<Sdk> instance;
};

InstanceSlot& Slot() {
  // Allocated once on first use and never freed. The function-local static is initialised only
  // once, even when threads reach it together.
  static InstanceSlot* const slot = new InstanceSlot;
  return *slot;
}

// Builds a fresh preset set holding the library name and version. Both the constructor and
// ClearSuperProperties start from it.
std::shared_ptr<const PropertiesNode> LibraryPresets() {
  auto presets = std::make_shared<PropertiesNode>();
  presets->SetString("$lib", "cpp");
  presets->SetString("$lib_version", "0.9");
  return presets;
}

template <typename Build>
PropertiesNode OneProperty(Build build) {
  PropertiesNode properties;
  build(properties);
  return properties;
}

}  // namespace

Sdk::Sdk(const std::string& stagingPath, const std::string& serverUrl, const std::string& distinctId,
         bool isLoginId)
    : distinctId_(distinctId),
      isLoginId_(isLoginId),
      superProperties_(LibraryPresets()),
      consumer_(serverUrl, stagingPath) {}

bool Sdk::Init(const std::string& stagingPath, const std::string& serverUrl,
               const std::string& distinctId, bool isLoginId, std::weak_ptr<Sdk>* created) {
  // The id is checked before the slot is looked at, so a bad id returns false even while an
  // instance runs.
  if (!CheckId("Distinct ID", distinctId)) return false;
  try {
    InstanceSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    // An instance that already runs is kept, and `created` is not touched.
    if (slot.instance) return true;
    slot.instance = std::make_shared<Sdk>(stagingPath, serverUrl, distinctId, isLoginId);
    if (created) *created = slot.instance;
  } catch (const std::exception&) {
    return false;
  }
  // Reached only when this call made the instance; the early return above skips the seeding.
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  return true;
}

std::shared_ptr<Sdk> Sdk::Instance() {
  InstanceSlot& slot = Slot();
  std::lock_guard lock(slot.mutex);
  return slot.instance;
}

Sdk::State Sdk::ReadState() const {
  std::lock_guard lock(stateMutex_);
  // The second identity field stays empty here; only TrackSignup fills it, with the id being
  // replaced. The presets pointer is shared with the Sdk, not copied.
  return {{distinctId_, std::string(), isLoginId_}, superProperties_};
}

bool Sdk::AddEvent(const std::string& action, const std::string& eventName,
                   const utils::ObjectNode& properties, const State& state) {
  try {
    // BuildRecord gives no record when a rule fails, and then nothing is queued.
    std::optional<utils::ObjectNode> record =
        BuildRecord(action, eventName, properties, state.identity, *state.superProperties);
    if (!record) return false;
    return consumer_.AddRecord(*record);
  } catch (const std::exception&) {
    // Out of memory while building: the record is lost, the caller goes on.
    return false;
  }
}

bool Sdk::Track(const std::string& eventName, const PropertiesNode& properties) {
  const std::shared_ptr<Sdk> sdk = Instance();
  if (!sdk) return false;
  return sdk->AddEvent("track", eventName, properties, sdk->ReadState());
}

bool Sdk::TrackInstallation(const std::string& eventName, const PropertiesNode& properties) {
  PropertiesNode merged;
  // The empty install source goes in first, so a value the caller gives for it replaces it in the
  // merge.
  merged.SetString("$ios_install_source", "");
  merged.MergeFrom(properties);
  return Track(eventName, merged);
}

bool Sdk::TrackSignup(const std::string& loginId) {
  const std::shared_ptr<Sdk> sdk = Instance();
  if (!sdk) return false;
  // Reading the previous id and switching to the login id are one step, so
  // a sign-in on another thread is never overwritten with a stale id.
  State state;
  {
    std::lock_guard lock(sdk->stateMutex_);
    // The signup record carries the login id, the id it replaces and that earlier id's login flag.
    state = {{loginId, sdk->distinctId_, sdk->isLoginId_}, sdk->superProperties_};
    sdk->distinctId_ = loginId;
    sdk->isLoginId_ = true;
  }
  // The signup has no properties of its own; the presets still come from the State.
  return sdk->AddEvent("track_signup", "$SignUp", PropertiesNode(), state);
}

bool Sdk::AddProfile(const std::string& action, const utils::ObjectNode& properties) {
  const std::shared_ptr<Sdk> sdk = Instance();
  if (!sdk) return false;
  // Profile records have an empty event name, so the action alone tells them apart.
  return sdk->AddEvent(action, std::string(), properties, sdk->ReadState());
}

bool Sdk::ProfileSet(const PropertiesNode& properties) { return AddProfile("profile_set", properties); }
bool Sdk::ProfileSet(const std::string& name, const std::string& value) {
  return ProfileSet(OneProperty([&](PropertiesNode& p) { p.SetString(name, value); }));
}
bool Sdk::ProfileSet(const std::string& name, int32_t value) {
  return ProfileSet(OneProperty([&](PropertiesNode& p) { p.SetNumber(name, value); }));
}
bool Sdk::ProfileSet(const std::string& name, double value) {
  return ProfileSet(OneProperty([&](PropertiesNode& p) { p.SetNumber(name, value); }));
}

bool Sdk::ProfileSetOnce(const PropertiesNode& properties) {
  return AddProfile("profile_set_once", properties);
}
bool Sdk::ProfileSetOnce(const std::string& name, const std::string& value) {
  return ProfileSetOnce(OneProperty([&](PropertiesNode& p) { p.SetString(name, value); }));
}
bool Sdk::ProfileSetOnce(const std::string& name, int32_t value) {
  return ProfileSetOnce(OneProperty([&](PropertiesNode& p) { p.SetNumber(name, value); }));
}
bool Sdk::ProfileSetOnce(const std::string& name, double value) {
  return ProfileSetOnce(OneProperty([&](PropertiesNode& p) { p.SetNumber(name, value); }));
}

bool Sdk::ProfileIncrement(const PropertiesNode& properties) {
  return AddProfile("profile_increment", properties);
}
bool Sdk::ProfileIncrement(const std::string& name, int32_t value) {
  return ProfileIncrement(OneProperty([&](PropertiesNode& p) { p.SetNumber(name, value); }));
}

bool Sdk::ProfileAppend(const std::string& name, const std::vector<std::string>& values) {
  return AddProfile("profile_append",
                    OneProperty([&](PropertiesNode& p) { p.SetList(name, values); }));
}

void Sdk::RegisterSuperProperties(const PropertiesNode& properties) {
  const std::shared_ptr<Sdk> sdk = Instance();
  if (!sdk) return;
  // A set holding an object is refused before any lock is taken.
  if (!CheckNoObject(properties)) return;
  // An exception while copying or merging leaves the current presets in place.
  try {
    // Copy and merge outside the lock; only the pointer swap is guarded.
    // Registrations are rare (start, sign-in, locale), so two racing ones
    // are serialised by re-reading under the lock.
    std::lock_guard registration(sdk->registrationMutex_);
    // ReadState holds stateMutex_ only long enough to take the pointer. Records go on being built
    // while the copy and merge run.
    std::shared_ptr<const PropertiesNode> current = sdk->ReadState().superProperties;
    auto next = std::make_shared<PropertiesNode>(*current);
    next->MergeFrom(properties);
    // Lock order is registrationMutex_ then stateMutex_, the same as in ClearSuperProperties.
    std::lock_guard lock(sdk->stateMutex_);
    sdk->superProperties_ = std::move(next);
  } catch (const std::exception&) {
  }
}

void Sdk::ClearSuperProperties() {
  const std::shared_ptr<Sdk> sdk = Instance();
  if (!sdk) return;
  // The new set is built before either lock is taken.
  std::shared_ptr<const PropertiesNode> presets = LibraryPresets();
  // Holding registrationMutex_ stops a registration that already copied the old presets from
  // swapping them back in after the reset.
  std::lock_guard registration(sdk->registrationMutex_);
  std::lock_guard lock(sdk->stateMutex_);
  sdk->superProperties_ = std::move(presets);
}

void Sdk::SetDistinctId(const std::string& distinctId, bool isLoginId) {
  const std::shared_ptr<Sdk> sdk = Instance();
  if (!sdk) return;
  std::lock_guard lock(sdk->stateMutex_);
  sdk->distinctId_ = distinctId;
  sdk->isLoginId_ = isLoginId;
}

bool Sdk::Flush(const std::function<bool()>& goOn) {
  const std::shared_ptr<Sdk> sdk = Instance();
  // Returns false both when no instance exists and when the consumer's Flush reports a failure.
  return sdk && sdk->consumer_.Flush(goOn);
}

void Sdk::Shutdown() {
  // A delivery thread inside its send task finishes first; one that starts
  // later finds no instance and sends nothing.
  std::lock_guard sending(SendLock());
  std::shared_ptr<Sdk> sdk;
  {
    InstanceSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    // Moving the pointer out empties the slot, so Instance returns null from here on. The consumer
    // is shut down after the slot lock is released.
    sdk = std::move(slot.instance);
  }
  // The Sdk itself is destroyed when the last reference to it, here or in a call still running,
  // goes away.
  if (sdk) sdk->consumer_.Shutdown();
}

void Sdk::Shutdown(const std::weak_ptr<Sdk>& instance, std::chrono::steady_clock::time_point lockDeadline) {
  std::unique_lock sending(SendLock(), std::defer_lock);
  // The unique_lock releases the send lock at return only if this attempt took it.
  sending.try_lock_until(lockDeadline);
  std::shared_ptr<Sdk> sdk;
  {
    InstanceSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    const std::shared_ptr<Sdk> own = instance.lock();
    // If the weak pointer has expired or the slot now holds another Init's instance, the call
    // returns and changes nothing.
    if (!own || slot.instance != own) return;
    sdk = std::move(slot.instance);
  }
  sdk->consumer_.Shutdown();
}

}  // namespace usage_analytics
