/*
 * Holds the word lists the seeded records are drawn from and hands each out as a read-only span.
 * The arrays are compile-time constants with static storage, so the spans and the text they point
 * to stay valid for the whole run and nothing is copied. RandomSource::pick() chooses by position
 * with equal odds, so adding, removing or reordering entries changes what a given seed produces.
 * It also needs at least one entry, as it draws from 0 to size minus 1.
 */
#include "seed/vocabulary.hpp"

#include <array>

namespace lumevrin::bench::vocabulary {
namespace {

using namespace std::string_view_literals;

// These also become the first half of e-mail addresses, so each accented letter used here needs an
// entry in the fold table of mail_part(): "Anaïs" becomes "anais" only because "ï" is listed
// there.
constexpr std::array kFirstNames = {
    "Marie"sv, "Jean"sv, "Camille"sv, "Louis"sv, "Léa"sv, "Thomas"sv, "Chloé"sv, "Nicolas"sv, "Manon"sv,
    "Julien"sv, "Sarah"sv, "Antoine"sv, "Emma"sv, "Pierre"sv, "Inès"sv, "Hugo"sv, "Claire"sv, "Lucas"sv,
    "Sophie"sv, "Mathieu"sv, "Julie"sv, "Alexandre"sv, "Anne"sv, "François"sv, "Laura"sv, "Maxime"sv,
    "Pauline"sv, "Romain"sv, "Céline"sv, "Olivier"sv, "Élodie"sv, "Sébastien"sv, "Nathalie"sv, "Guillaume"sv,
    "Isabelle"sv, "Vincent"sv, "Audrey"sv, "Benoît"sv, "Hélène"sv, "David"sv, "Margaux"sv, "Arnaud"sv,
    "Charlotte"sv, "Yann"sv, "Lucie"sv, "Karim"sv, "Amina"sv, "Mehdi"sv, "Fatima"sv, "Youssef"sv, "Nadia"sv,
    "Paul"sv, "Agathe"sv, "Étienne"sv, "Zoé"sv, "Rémi"sv, "Océane"sv, "Damien"sv, "Justine"sv, "Cédric"sv,
    "Mélanie"sv, "Frédéric"sv, "Valérie"sv, "Laurent"sv, "Christine"sv, "Philippe"sv, "Sandrine"sv,
    "Patrick"sv, "Caroline"sv, "Stéphane"sv, "Aurélie"sv, "Jérôme"sv, "Émilie"sv, "Xavier"sv, "Virginie"sv,
    "Bruno"sv, "Delphine"sv, "Gilles"sv, "Anaïs"sv, "Fabien"sv, "Marion"sv, "Tristan"sv, "Noémie"sv,
    "Quentin"sv, "Elsa"sv, "Adrien"sv, "Mathilde"sv, "Bastien"sv, "Juliette"sv, "Florian"sv, "Alice"sv,
    "Marc"sv, "Martine"sv, "Michel"sv, "Sylvie"sv, "Alain"sv, "Monique"sv, "Denis"sv, "Brigitte"sv, "Hervé"sv,
};

// Includes names with blanks, an apostrophe and non-French letters, which exercise the address
// folding: "van der Berg" gives "vanderberg", "Öztürk" gives "ozturk". Several, such as "Thomas"
// and "Laurent", are first names too, so one word can match either field. Close spellings such as
// "Lefebvre" and "Lefèvre" are separate entries.
constexpr std::array kLastNames = {
    "Martin"sv, "Bernard"sv, "Dubois"sv, "Thomas"sv, "Robert"sv, "Richard"sv, "Petit"sv, "Durand"sv,
    "Leroy"sv, "Moreau"sv, "Simon"sv, "Laurent"sv, "Lefebvre"sv, "Michel"sv, "Garcia"sv, "David"sv,
    "Bertrand"sv, "Roux"sv, "Vincent"sv, "Fournier"sv, "Morel"sv, "Girard"sv, "André"sv, "Lefèvre"sv,
    "Mercier"sv, "Dupont"sv, "Lambert"sv, "Bonnet"sv, "François"sv, "Martinez"sv, "Legrand"sv, "Garnier"sv,
    "Faure"sv, "Rousseau"sv, "Blanc"sv, "Guerin"sv, "Muller"sv, "Henry"sv, "Roussel"sv, "Nicolas"sv,
    "Perrin"sv, "Morin"sv, "Mathieu"sv, "Clément"sv, "Gauthier"sv, "Dumont"sv, "Lopez"sv, "Fontaine"sv,
    "Chevalier"sv, "Robin"sv, "Masson"sv, "Sanchez"sv, "Gérard"sv, "Nguyen"sv, "Boyer"sv, "Denis"sv,
    "Lemaire"sv, "Duval"sv, "Joly"sv, "Gautier"sv, "Roger"sv, "Roche"sv, "Roy"sv, "Noël"sv, "Meyer"sv,
    "Lucas"sv, "Meunier"sv, "Jean"sv, "Perez"sv, "Marchand"sv, "Dufour"sv, "Blanchard"sv, "Marie"sv,
    "Barbier"sv, "Brun"sv, "Dumas"sv, "Brunet"sv, "Schmitt"sv, "Leroux"sv, "Colin"sv, "Fernandez"sv,
    "Pierre"sv, "Renard"sv, "Arnaud"sv, "Rolland"sv, "Caron"sv, "Aubert"sv, "Giraud"sv, "Leclerc"sv,
    "Vidal"sv, "Bourgeois"sv, "Renaud"sv, "Lemoine"sv, "Picard"sv, "Gaillard"sv, "Philippe"sv, "Leclercq"sv,
    "Lacroix"sv, "Fabre"sv, "Dupuis"sv, "Olivier"sv, "Rodriguez"sv, "Da Silva"sv, "Hubert"sv, "Louis"sv,
    "Charles"sv, "Guillot"sv, "Rivière"sv, "Le Gall"sv, "Guillaume"sv, "Adam"sv, "Rey"sv, "Moulin"sv,
    "Gonzalez"sv, "Berger"sv, "Lecomte"sv, "Menard"sv, "Fleury"sv, "Deschamps"sv, "Carpentier"sv,
    "Julien"sv, "Benoit"sv, "Paris"sv, "Maillard"sv, "Marchal"sv, "Aubry"sv, "Vasseur"sv, "Le Roux"sv,
    "Renault"sv, "Jacquet"sv, "Collet"sv, "Prevost"sv, "Poirier"sv, "Charpentier"sv, "Royer"sv, "Huet"sv,
    "Baron"sv, "Dupuy"sv, "Pons"sv, "Paul"sv, "Laine"sv, "Carré"sv, "Breton"sv, "Rémy"sv, "Schneider"sv,
    "Perrot"sv, "Guyot"sv, "Barre"sv, "Marty"sv, "Cousin"sv, "Benali"sv, "Haddad"sv, "Mansouri"sv,
    "O'Connor"sv, "van der Berg"sv, "Østergaard"sv, "Kowalski"sv, "Rossi"sv, "Schmidt"sv, "Öztürk"sv,
};

// Used for company names and domains, and again as the last word of project names. 43 stems with
// 20 suffixes give 860 pairs, which is why larger sets need the city to tell names apart.
constexpr std::array kCompanyStems = {
    "Altea"sv, "Boréal"sv, "Cobalt"sv, "Dédale"sv, "Eolis"sv, "Fluxia"sv, "Granit"sv, "Horizon"sv,
    "Iléa"sv, "Jade"sv, "Kerlan"sv, "Lumen"sv, "Maestria"sv, "Nova"sv, "Orion"sv, "Parhélie"sv, "Quartz"sv,
    "Rivage"sv, "Sillage"sv, "Tessera"sv, "Ubiq"sv, "Vega"sv, "Wattéo"sv, "Xylem"sv, "Ysalis"sv, "Zénith"sv,
    "Atlas"sv, "Brume"sv, "Cèdre"sv, "Delta"sv, "Écume"sv, "Falaise"sv, "Galet"sv, "Hélios"sv, "Iroise"sv,
    "Littoral"sv, "Mistral"sv, "Nacre"sv, "Opale"sv, "Pivot"sv, "Rhône"sv, "Saphir"sv, "Tramontane"sv,
};

// "& Associés" puts an ampersand and a blank into company names; the domain keeps only "associes".
constexpr std::array kCompanySuffixes = {
    "Conseil"sv, "Industries"sv, "Santé"sv, "Logistique"sv, "Énergies"sv, "Digital"sv, "Finance"sv,
    "Bâtiment"sv, "Formation"sv, "Immobilier"sv, "Systèmes"sv, "Agro"sv, "Médias"sv, "Partners"sv, "Labs"sv,
    "Ingénierie"sv, "Distribution"sv, "Services"sv, "Group"sv, "& Associés"sv,
};

constexpr std::array kSectors = {
    "Conseil"sv, "Industrie"sv, "Santé"sv, "Transport et logistique"sv, "Énergie"sv, "Informatique"sv,
    "Banque et assurance"sv, "Construction"sv, "Éducation"sv, "Immobilier"sv, "Agroalimentaire"sv,
    "Médias"sv, "Commerce de détail"sv, "Administration publique"sv, "Associatif"sv, "Tourisme"sv,
};

// company() fills the size for 70% of companies, so each of the four values lands on about 17.5%
// of them.
constexpr std::array kCompanySizes = {"TPE"sv, "PME"sv, "ETI"sv, "Grande entreprise"sv};

constexpr std::array kDepartments = {
    "Direction"sv, "Ventes"sv, "Marketing"sv, "Achats"sv, "Ressources humaines"sv, "Finance"sv,
    "Informatique"sv, "Juridique"sv, "Production"sv, "Recherche et développement"sv, "Communication"sv,
    "Qualité"sv, "Support client"sv,
};

constexpr std::array kRoles = {
    "Directeur général"sv, "Directrice commerciale"sv, "Responsable achats"sv, "Chef de projet"sv,
    "Ingénieur"sv, "Consultante"sv, "Assistante de direction"sv, "Responsable marketing"sv,
    "Développeur"sv, "DRH"sv, "DAF"sv, "Comptable"sv, "Juriste"sv, "Technicien"sv, "Chargée de mission"sv,
    "Office manager"sv, "CTO"sv, "Responsable qualité"sv, "Account manager"sv, "Stagiaire"sv,
};

// Bare hosts: person() puts the "@" in front, so an entry must not carry one.
constexpr std::array kMailHosts = {
    "gmail.com"sv, "outlook.fr"sv, "orange.fr"sv, "free.fr"sv, "yahoo.fr"sv, "laposte.net"sv, "proton.me"sv,
};

// With six years and 43 stems, the 16 subjects allow 4128 different project names; beyond that
// many projects, names have to repeat.
constexpr std::array kProjectSubjects = {
    "Refonte du site"sv, "Migration ERP"sv, "Audit sécurité"sv, "Salon annuel"sv, "Appel d'offres"sv,
    "Déploiement CRM"sv, "Formation équipes"sv, "Étude de marché"sv, "Ouverture agence"sv,
    "Partenariat"sv, "Plan de communication"sv, "Certification ISO"sv, "Renouvellement contrat"sv,
    "Pilote produit"sv, "Levée de fonds"sv, "Recrutement"sv,
};

// Opens an action title, so entries start with a capital. Ten kinds with 16 subjects give 160
// titles, and large data sets therefore hold many actions with the same title.
constexpr std::array kActionKinds = {
    "Appel"sv, "Rendez-vous"sv, "Déjeuner"sv, "Relance"sv, "Visio"sv, "Envoi de proposition"sv,
    "Point d'avancement"sv, "Présentation"sv, "Signature"sv, "Atelier"sv,
};

// Lower case, as they follow the dash in a title, for example "Appel – devis". They also serve as
// list items in rich_text(), so they must read well as plain text and contain no characters that
// HTML treats as markup.
constexpr std::array kActionSubjects = {
    "budget 2025"sv, "devis"sv, "contrat cadre"sv, "démo produit"sv, "suivi de commande"sv,
    "renouvellement"sv, "recrutement"sv, "salon"sv, "facturation"sv, "feuille de route"sv,
    "comité de pilotage"sv, "cahier des charges"sv, "retour d'expérience"sv, "partenariat"sv,
    "prise de contact"sv, "présentation équipe"sv,
};

// Drawn independently of the action kind, though "Déjeuner" appears in both lists.
constexpr std::array kDiscussionTypes = {
    "Téléphone"sv, "E-mail"sv, "Réunion"sv, "Visioconférence"sv, "Déjeuner"sv, "Salon"sv,
};

// "done" must stay out of this list: action() writes it itself, together with completedDate.
// Picked from here, it would mark an action done without a completion date, and could do so for
// one still in the future.
constexpr std::array kOpenStatuses = {"to do"sv, "in progress"sv, "waiting"sv};

// Some entries, such as "Paris" and "Lyon", are also city names that can end a company name, so
// the same word can occur in a tag and in a company.
constexpr std::array kTagNames = {
    "Client"sv, "Prospect"sv, "Partenaire"sv, "Fournisseur"sv, "VIP"sv, "Presse"sv, "Investisseur"sv,
    "Ancien client"sv, "Ambassadeur"sv, "À relancer"sv, "Froid"sv, "Chaud"sv, "Salon 2023"sv,
    "Salon 2024"sv, "Newsletter"sv, "Décideur"sv, "Technique"sv, "Paris"sv, "Lyon"sv, "Bordeaux"sv,
    "International"sv, "Réseau"sv, "Alumni"sv, "Recrutement"sv,
};

// Eight colours for 24 tag names, so code that walks both lists with one index has to wrap around
// here.
constexpr std::array kTagColors = {
    "#ef4444"sv, "#f97316"sv, "#eab308"sv, "#22c55e"sv, "#14b8a6"sv, "#3b82f6"sv, "#8b5cf6"sv, "#ec4899"sv,
};

// Each entry is the inside of one paragraph, since rich_text() adds the surrounding p tags. Keep
// to inline markup such as strong, em and links, close each tag within the entry, and write a
// literal ampersand or angle bracket as an HTML entity.
constexpr std::array kNoteSentences = {
    "Échange très positif, le besoin est confirmé pour le prochain trimestre."sv,
    "Ils attendent une <strong>proposition chiffrée</strong> avant la fin du mois."sv,
    "Décision repoussée : le comité de direction doit <em>valider le budget</em>."sv,
    "Points à préparer : références clients, planning, conditions de paiement."sv,
    "Contact recommandé par un partenaire, à rappeler après les congés."sv,
    "Le contrat actuel arrive à échéance ; <a href=\"https://example.org/offre\">offre</a> envoyée."sv,
    "Souhaite une démonstration sur site avec l'équipe technique."sv,
    "Relancer sur le <strong>cahier des charges</strong> et les délais de livraison."sv,
    "Concurrence présente sur le dossier, insister sur le support et la formation."sv,
    "Très satisfait du dernier projet, ouvert à une extension en 2025."sv,
};

}  // namespace

// Each accessor converts its array to a span, taking the length from the array, so a list can grow
// without a change here or in the callers.
std::span<const std::string_view> first_names() { return kFirstNames; }
std::span<const std::string_view> last_names() { return kLastNames; }
std::span<const std::string_view> company_stems() { return kCompanyStems; }
std::span<const std::string_view> company_suffixes() { return kCompanySuffixes; }
std::span<const std::string_view> sectors() { return kSectors; }
std::span<const std::string_view> company_sizes() { return kCompanySizes; }
std::span<const std::string_view> departments() { return kDepartments; }
std::span<const std::string_view> roles() { return kRoles; }
// Read by person() for private addresses only; work addresses use the company's domain.
std::span<const std::string_view> mail_hosts() { return kMailHosts; }
std::span<const std::string_view> project_subjects() { return kProjectSubjects; }
std::span<const std::string_view> action_kinds() { return kActionKinds; }
// Feeds both titles and rich-text lists, so a change shows up in both.
std::span<const std::string_view> action_subjects() { return kActionSubjects; }
std::span<const std::string_view> discussion_types() { return kDiscussionTypes; }
std::span<const std::string_view> open_statuses() { return kOpenStatuses; }
std::span<const std::string_view> tag_names() { return kTagNames; }
std::span<const std::string_view> tag_colors() { return kTagColors; }
// The one list here whose entries contain markup; used as a plain-text field, the tags would show.
std::span<const std::string_view> note_sentences() { return kNoteSentences; }

}  // namespace lumevrin::bench::vocabulary
