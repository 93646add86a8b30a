/*
 * Puts names together from fixed tables and draws again until a name has not been handed out
 * before. The three sets remember what was used, so names are unique within one TNameMaker, not
 * between two. Rejected draws use up random numbers as well, so a change to a table's size or to a
 * check alters whatever is drawn later from the same TSampleRandom.
 */
#include "tools/sample_season/name_maker.h"

#include <array>
#include <iterator>

namespace kt {
namespace {

// The longest last name is 5 + 5 letters (Brack with field) and the longest first name 4 + 3, so
// PersonName needs no upper length check. Longer entries must keep both sums within 15.
constexpr std::array kLastStarts = {
    "Ab", "Bal", "Bre", "Cas", "Cor", "Dal", "Dre", "Elm", "Fal", "Fen", "Gar", "Gol",
    "Hal", "Har", "Jas", "Kel", "Kest", "Lan", "Lor", "Mar", "Mel", "Nor", "Oak", "Pell",
    "Quar", "Ran", "Ros", "Sal", "Stan", "Tal", "Tor", "Ul", "Van", "Wal", "Wex", "Yar",
    "Zel", "Brack", "Crom", "Dun"};
constexpr std::array kLastEnds = {
    "aby", "bury", "den", "dale", "ett", "field", "gan", "holt", "ick", "ley", "lin",
    "more", "ner", "ridge", "sen", "ston", "wick", "well", "ard", "quist", "ock",
    "man", "rey", "tree", "vane", "wood", "ing", "acre"};
constexpr std::array kFirstStarts = {
    "Al", "Bren", "Cal", "Dar", "El", "Fen", "Gav", "Hal", "Jor", "Kel", "Lem", "Mar",
    "Nil", "Os", "Per", "Rol", "Sil", "Tam", "Vin", "Wes", "Ty", "Bo", "Ced", "Dex"};
constexpr std::array kFirstEnds = {"an", "en", "o", "ric", "ton", "vin", "as", "el",
                                   "us", "ey", "", "ard", "iel", "ie"};
constexpr std::array kCityStarts = {
    "Ash", "Bel", "Bram", "Cor", "Dun", "Eld", "Fal", "Glen", "Hark", "Kes", "Lor",
    "Mar", "Nor", "Oak", "Pel", "Quin", "Ros", "Sel", "Tam", "Ul", "Ver", "Wex", "Yar",
    "Zel", "Brin", "Cal", "Hol", "Stan", "Thorn", "Gal"};
constexpr std::array kCityEnds = {"ford", "haven", "mere", "ton", "wick", "bury", "vale",
                                  "port", "field", "crest", "moor", "dale", "ridge",
                                  "stead", "brook", "minster", "hollow", "gate"};
// Forty entries, the longest of 12 letters. Nickname() draws until it meets an unused one, so a
// 41st call on one maker would never return.
constexpr std::array kNicknames = {
    "Kestrels", "Lanterns", "Herons", "Foxhounds", "Quarrymen", "Ironclads", "Drovers",
    "Tinkers", "Sparrowhawks", "Anglers", "Lamplighters", "Bargemen", "Ospreys",
    "Gondoliers", "Thistles", "Stonecutters", "Ropewalkers", "Skylarks", "Marshals",
    "Coopers", "Wheelwrights", "Ferrymen", "Harriers", "Beacons", "Cobblers", "Glaziers",
    "Lynxes", "Minotaurs", "Saltmen", "Millwrights", "Tumblers", "Pathfinders", "Bellringers",
    "Nightjars", "Pikemen", "Meteors", "Voyagers", "Quills", "Sextants", "Woodcocks"};

// Range includes its upper bound, hence the minus one: 18 city endings give indexes 0..17.
template <class Table>
std::string Pick(TSampleRandom& random, const Table& table) {
  return table[static_cast<std::size_t>(random.Range(0, static_cast<int>(std::size(table)) - 1))];
}

}  // namespace

void TNameMaker::PersonName(std::string& lastName, std::string& firstName) {
  for (;;) {
    lastName = Pick(random_, kLastStarts) + Pick(random_, kLastEnds);
    firstName = Pick(random_, kFirstStarts) + Pick(random_, kFirstEnds);
    if (firstName.size() < 3) continue;
    // The comma keeps apart two pairs whose letters would otherwise run together into the same
    // key.
    if (persons_.insert(lastName + "," + firstName).second) return;
  }
}

std::string TNameMaker::City() {
  for (;;) {
    std::string city = Pick(random_, kCityStarts) + Pick(random_, kCityEnds);
    if (city.size() > 15) continue;
    // A start of three or more letters settles the key by itself, so Belford rules out every other
    // Bel city. Only Ul takes its third letter from the ending. The tables thus hold 42 different
    // keys, and a caller must not ask one maker for more cities.
    std::string key = city.substr(0, 3);
    for (char& c : key) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (cityKeys_.insert(key).second) return city;
  }
}

std::string TNameMaker::Nickname() {
  // The list is longer than the largest league set-up (30 teams).
  for (;;) {
    std::string name = Pick(random_, kNicknames);
    if (nicknames_.insert(name).second) return name;
  }
}

}  // namespace kt
