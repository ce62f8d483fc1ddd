#pragma once

#include <span>
#include <string_view>

// The words the seeded databases are made of: a French-speaking user's contacts, companies and
// the actions of five years of work with them.
namespace lumevrin::bench::vocabulary {

std::span<const std::string_view> first_names();
std::span<const std::string_view> last_names();
std::span<const std::string_view> company_stems();
std::span<const std::string_view> company_suffixes();
std::span<const std::string_view> sectors();
std::span<const std::string_view> company_sizes();
std::span<const std::string_view> departments();
std::span<const std::string_view> roles();
std::span<const std::string_view> mail_hosts();
std::span<const std::string_view> project_subjects();
std::span<const std::string_view> action_kinds();
std::span<const std::string_view> action_subjects();
std::span<const std::string_view> discussion_types();
std::span<const std::string_view> open_statuses();
std::span<const std::string_view> tag_names();
std::span<const std::string_view> tag_colors();
// Paragraphs and list items of the rich-text editor's HTML.
std::span<const std::string_view> note_sentences();

}  // namespace lumevrin::bench::vocabulary
