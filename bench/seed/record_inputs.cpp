/*
 * Turns random draws into the JSON argument objects for companies, projects, people and actions. A
 * company takes two steps: company_identity() makes the name and domain, then company() fills the
 * form from them, and the caller can hand the same domain to person() so that work addresses match
 * the employer. Ids of linked records come from the caller. The functions share no state but the
 * caller's RandomSource, which moves on with each draw, so the same seed gives the same records
 * only for the same calls in the same order. Adding, dropping or moving a draw changes the records
 * made after it.
 */
#include "seed/record_inputs.hpp"

#include <array>
#include <cctype>
#include <cstdio>

#include "seed/vocabulary.hpp"

namespace lumevrin::bench::inputs {
namespace {

using namespace std::string_view_literals;
namespace words = vocabulary;

constexpr std::array kCities = {"Paris"sv, "Lyon"sv, "Marseille"sv, "Toulouse"sv, "Nantes"sv, "Lille"sv,
                                "Bordeaux"sv, "Rennes"sv, "Strasbourg"sv, "Grenoble"sv, "Montpellier"sv,
                                "Nice"sv, "Dijon"sv, "Brest"sv, "Annecy"sv};

// The ASCII spelling of a name for an e-mail address: accents dropped, blanks and quotes out.
std::string mail_part(std::string_view text) {
  // Each accented letter takes two bytes in UTF-8, so the keys are strings rather than chars. An
  // accented letter missing here is dropped, not folded: "Muñoz" would give "muoz". Extend the
  // table along with the vocabulary.
  static constexpr std::pair<std::string_view, char> kFolded[] = {
      {"é", 'e'}, {"è", 'e'}, {"ê", 'e'}, {"ë", 'e'}, {"É", 'e'}, {"à", 'a'}, {"â", 'a'}, {"ç", 'c'},
      {"î", 'i'}, {"ï", 'i'}, {"ô", 'o'}, {"ö", 'o'}, {"Ö", 'o'}, {"ø", 'o'}, {"Ø", 'o'}, {"ù", 'u'},
      {"û", 'u'}, {"ü", 'u'}};
  std::string folded;
  for (std::size_t at = 0; at < text.size();) {
    // The unsigned type matters: a plain char may be negative for bytes from 0x80 up, which
    // isalnum() and tolower() do not accept.
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      // Blanks, quotes and "&" fall through both tests and vanish: "O'Connor" gives "oconnor", "&
      // Associés" gives "associes".
      if (std::isalnum(byte)) folded += static_cast<char>(std::tolower(byte));
      if (byte == '-') folded += '-';
      ++at;
      continue;
    }
    bool matched = false;
    for (const auto& [accented, plain] : kFolded) {
      if (text.substr(at).starts_with(accented)) {
        folded += plain;
        at += accented.size();
        matched = true;
        break;
      }
    }
    // Skips a single byte; the remaining bytes of the same letter are also 0x80 or above, so later
    // rounds drop them too and the loop ends.
    if (!matched) ++at;
  }
  return folded;
}

// A French mobile number such as "+33 6 04 17 80 92": 17 characters, with pairs padded to two
// digits so that the length stays the same.
std::string phone(RandomSource& random) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "+33 %d %02d %02d %02d %02d", random.chance(0.8) ? 6 : 7,
                static_cast<int>(random.between(0, 99)), static_cast<int>(random.between(0, 99)),
                static_cast<int>(random.between(0, 99)), static_cast<int>(random.between(0, 99)));
  return digits;
}

// Pads month and day to two digits, as in "2024-03-07", which timestamp_text() also relies on for
// its date half.
std::string date_text(std::chrono::year_month_day day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                static_cast<unsigned>(day.day()));
  return text;
}

}  // namespace

// The index at the end keeps domains apart even when names coincide: stem "Boréal", suffix "&
// Associés" and index 12 give "boreal-associes-12.fr". From index 300 on a third draw is made for
// the city, which enters the name but not the domain.
CompanyContext company_identity(RandomSource& random, int index) {
  const std::string_view stem = random.pick(words::company_stems());
  const std::string_view suffix = random.pick(words::company_suffixes());
  std::string name = std::string(stem) + " " + std::string(suffix);
  // Past the first few hundred, names repeat unless they carry their city, as real ones do.
  if (index >= 300) name += " " + std::string(random.pick(std::span<const std::string_view>(kCities)));
  return {name, mail_part(stem) + "-" + mail_part(suffix) + "-" + std::to_string(index) + ".fr"};
}

// Optional fields are left out rather than set to null. The value of a field is drawn only when
// its chance holds, so the number of draws differs between companies. The parent link costs no
// draw, so giving one leaves the random sequence as it was.
nlohmann::json company(RandomSource& random, const CompanyContext& identity,
                       const std::optional<std::string>& parent_company_id) {
  nlohmann::json input = {{"name", identity.name}, {"projectIds", nlohmann::json::array()}};
  if (random.chance(0.8)) input["website"] = "https://www." + identity.domain;
  if (random.chance(0.9)) input["sector"] = random.pick(words::sectors());
  if (random.chance(0.7)) input["size"] = random.pick(words::company_sizes());
  if (random.chance(0.6)) input["numberOfEmployees"] = random.between(2, 5000);
  if (random.chance(0.3)) input["description"] = rich_text(random, 2);
  if (random.chance(0.5)) input["priority"] = random.between(1, 5);
  if (parent_company_id) input["parentCompanyId"] = *parent_company_id;
  return input;
}

// Names read like "Migration ERP 2023 Nova". The stem is drawn afresh, so it need not belong to a
// company in company_ids.
nlohmann::json project(RandomSource& random, std::vector<std::string> company_ids) {
  nlohmann::json input = {
      {"name", std::string(random.pick(words::project_subjects())) + " " + std::to_string(random.between(2020, 2025)) +
                   " " + std::string(random.pick(words::company_stems()))},
      {"status", random.chance(0.35) ? "Active" : "Inactive"},
      {"companyIds", std::move(company_ids)},
  };
  if (random.chance(0.6)) input["description"] = rich_text(random, 2);
  return input;
}

nlohmann::json person(RandomSource& random, const PersonLinks& links) {
  const std::string first_name(random.pick(words::first_names()));
  const std::string last_name(random.pick(words::last_names()));
  nlohmann::json input = {{"firstName", first_name}, {"lastName", last_name}};
  const std::string mailbox = mail_part(first_name) + "." + mail_part(last_name);
  if (random.chance(0.7)) input["department"] = random.pick(words::departments());
  if (random.chance(0.8)) input["role"] = random.pick(words::roles());
  if (random.chance(0.75)) input["mobilePhone"] = phone(random);
  // The domain is tested first: a person without one gets no work address, and no draw is spent on
  // it.
  if (links.company_domain && random.chance(0.9)) input["professionalEmail"] = mailbox + "@" + *links.company_domain;
  nlohmann::json other_emails = nlohmann::json::array();
  // The count is drawn once, as the loop starts. Six people in ten get zero and keep an empty
  // array, since otherEmails is written either way.
  for (auto count = random.chance(0.4) ? random.between(1, 2) : 0; count > 0; --count) {
    other_emails.push_back(mailbox + std::to_string(random.between(1, 99)) + "@" +
                           std::string(random.pick(words::mail_hosts())));
  }
  input["otherEmails"] = std::move(other_emails);
  if (random.chance(0.25)) input["additionalInformation"] = rich_text(random, 1);
  if (random.chance(0.85)) input["circleOfRelation"] = random.between(1, 4);
  if (random.chance(0.35)) {
    // Stopping at day 28 makes each month and year drawn here a valid date, February included.
    const std::chrono::year_month_day day{std::chrono::year(static_cast<int>(random.between(1950, 2002))),
                                          std::chrono::month(static_cast<unsigned>(random.between(1, 12))),
                                          std::chrono::day(static_cast<unsigned>(random.between(1, 28)))};
    input["birthday"] = date_text(day);
  }
  if (links.company_id) input["currentCompanyId"] = *links.company_id;
  if (links.primary_source_id) input["primarySourceId"] = *links.primary_source_id;
  if (links.direct_manager_id) input["directManagerId"] = *links.direct_manager_id;
  input["secondarySourceIds"] = links.secondary_source_ids;
  return input;
}

// Needs past_done_share within 0 to 1. With 0.9, about one past action in ten stays open; one
// scheduled exactly at now counts as not past and cannot be done.
nlohmann::json action(RandomSource& random, std::chrono::sys_seconds scheduled, std::chrono::sys_seconds now,
                      double past_done_share, std::vector<std::string> to_person_ids) {
  const bool past = scheduled < now;
  // What is left open in the past is the overdue list of the dashboard.
  const bool done = past && random.chance(past_done_share);
  // Made once and used for both dates below. A second call would draw again and might write the
  // same instant with another offset.
  const std::string when = timestamp_text(random, scheduled);
  nlohmann::json input = {
      {"title", std::string(random.pick(words::action_kinds())) + " – " + std::string(random.pick(words::action_subjects()))},
      {"status", done ? std::string("done") : std::string(random.pick(words::open_statuses()))},
      {"scheduledDate", when},
      {"toPersonIds", std::move(to_person_ids)},
  };
  if (random.chance(0.6)) input["preparation"] = rich_text(random, static_cast<int>(random.between(1, 3)));
  if (done && random.chance(0.7)) input["conclusion"] = rich_text(random, static_cast<int>(random.between(1, 4)));
  if (done) input["completedDate"] = when;
  if (random.chance(0.85)) input["discussionType"] = random.pick(words::discussion_types());
  return input;
}

// Paragraphs are drawn with replacement, so one may repeat. The words go in unescaped: they must
// already be valid HTML. With zero sentences the result is either empty or just the list.
std::string rich_text(RandomSource& random, int sentences) {
  std::string html;
  for (int i = 0; i < sentences; ++i) html += "<p>" + std::string(random.pick(words::note_sentences())) + "</p>";
  if (random.chance(0.3)) {
    html += "<ul>";
    for (auto items = random.between(2, 4); items > 0; --items) {
      html += "<li><p>" + std::string(random.pick(words::action_subjects())) + "</p></li>";
    }
    html += "</ul>";
  }
  return html;
}

std::string timestamp_text(RandomSource& random, std::chrono::sys_seconds instant) {
  const bool paris = random.chance(0.1);
  // Moves the clock reading by the offset printed below, so the instant stays the same: 23:30Z
  // becomes 01:30+02:00 on the next day. The date is therefore taken after the shift.
  const auto shown = paris ? instant + std::chrono::hours(2) : instant;
  // Rounds down, not toward zero, so the time of day stays positive even before 1970.
  const auto day = std::chrono::floor<std::chrono::days>(shown);
  const std::chrono::hh_mm_ss time{shown - day};
  char text[40];
  std::snprintf(text, sizeof text, "%sT%02d:%02d:%02d%s", date_text(std::chrono::year_month_day{day}).c_str(),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()), paris ? "+02:00" : "Z");
  return text;
}

}  // namespace lumevrin::bench::inputs
