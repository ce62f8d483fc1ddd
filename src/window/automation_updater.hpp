#pragma once

namespace lumevrin::window {

// Under --automation only, the end-to-end tests point the self-updater at their own loopback
// feed, signed with their own key and served under their own certificate authority:
//   LUMEVRIN_UPDATER_ENDPOINT  the feed's https address
//   LUMEVRIN_UPDATER_PUBKEY    Base64 of the minisign public-key file
//   LUMEVRIN_UPDATER_CA        a PEM file trusted in place of the system's store (optional)
// The first two must both be set; otherwise, and in every run without --automation, the
// build's settings stay. Call before the setup step, which starts the first check.
void apply_automation_updater_settings(bool automation);

}  // namespace lumevrin::window
