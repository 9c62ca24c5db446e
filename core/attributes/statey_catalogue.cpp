#include "attributes/statey_catalogue.h"

#include <span>
#include <stdexcept>

#include "base/text_utilities.h"

namespace KestrinCore {

namespace {

// One icon as written in the table. The index is stored in the row because position does not
// always equal index; keywords may be empty, and the icon is then found by its name only.
struct IconRow {
  int32_t index;
  const char* name;
  std::vector<std::string> keywords;
};

// Notes store these indices, so an icon keeps its index for ever; new icons are only appended.
// The table's order is the one the all-icons list hands out: "Inbox" stands before "Layers".
const std::vector<IconRow>& IconRows() {
  // Built on the first call and shared by later ones. Do not use an index as a subscript: index
  // 363 stands after 390, so position 363 holds index 364 and positions up to 390 are shifted.
  // From 391 on, position and index agree again.
  static const std::vector<IconRow> rows = {
      {0, "None", {}},
      {1, "Question", {"help", "ask"}},
      {2, "Reminder", {"alarm", "clock"}},
      {3, "Pin", {"pushpin", "important"}},
      {4, "Dollar", {"currency", "money"}},
      {5, "Idea", {"light bulb"}},
      {6, "White Flag", {}},
      {7, "Red Flag", {}},
      {8, "Green Flag", {}},
      {9, "Yellow Flag", {}},
      {10, "Cyan Flag", {}},
      {11, "Magenta Flag", {}},
      {12, "Blue Flag", {}},
      {13, "Gray Flag", {}},
      {14, "Very Happy", {"emoji", "emoticon", "face", "smiley"}},
      {15, "Happy", {"emoji", "emoticon", "face", "smiley"}},
      {16, "Indifferent", {"emoji", "emoticon", "face", "smiley"}},
      {17, "Unhappy", {"emoji", "emoticon", "face", "smiley"}},
      {18, "Angry", {"emoji", "emoticon", "face", "smiley"}},
      {19, "Surprised", {"emoji", "emoticon", "face", "smiley"}},
      {20, "Gazed", {"emoji", "emoticon", "face", "smiley"}},
      {21, "Winking", {"emoji", "emoticon", "face", "smiley"}},
      {22, "Cool", {"emoji", "emoticon", "face", "smiley"}},
      {23, "Lock", {"security", "padlock"}},
      {24, "Eta", {"math"}},
      {25, "Euro", {"currency", "money"}},
      {26, "Music", {"song", "audio"}},
      {27, "Movie", {"film", "video", "cinema"}},
      {28, "Briefcase", {"work", "business", "job"}},
      {29, "Envelope", {"mail", "letter", "message"}},
      {30, "Phone", {"call", "telephone"}},
      {31, "Book", {}},
      {32, "Person", {"user", "man", "contact"}},
      {33, "Appointment", {"meeting", "date", "schedule"}},
      {34, "Picture", {"image", "photo"}},
      {35, "Persons", {"people", "group", "team"}},
      {36, "Completed", {"done", "checkbox", "checked"}},
      {37, "Home", {"house"}},
      {38, "Task", {"todo"}},
      {39, "Contact", {"address", "person"}},
      {40, "Quarter Done", {"progress", "25%"}},
      {41, "Half Done", {"progress", "50%"}},
      {42, "Three Quarters Done", {"progress", "75%"}},
      {43, "Confused", {"emoticon", "smiley"}},
      {44, "Cheeky", {"emoticon", "smiley"}},
      {45, "Thumbs Up", {"like", "approve"}},
      {46, "Thumbs Down", {"dislike", "reject"}},
      {47, "Plane", {"flight", "travel", "airport"}},
      {48, "Love", {"emoticon", "smiley", "heart"}},
      {49, "Clouds", {"weather", "sky"}},
      {50, "Quote", {"citation", "saying"}},
      {51, "Reference", {}},
      {52, "Pie Chart", {"chart", "graph", "statistics"}},
      {53, "Bar Chart", {"chart", "graph", "statistics"}},
      {54, "Laptop", {"computer", "notebook"}},
      {55, "Painting", {"art", "paint"}},
      {56, "Red Cross", {"error", "wrong", "delete"}},
      {57, "Gantt", {"chart", "project", "schedule"}},
      {58, "Cart", {"shopping", "buy"}},
      {59, "Multiple Done", {"done", "checked"}},
      {60, "Folder", {"directory"}},
      {61, "Time", {"clock", "hour"}},
      {62, "Word Processor", {}},
      {63, "Spreadsheets", {}},
      {64, "PIM", {}},
      {65, "Presentaton", {}},
      {66, "PDF", {"document", "acrobat"}},
      {67, "Internet Explorer", {}},
      {68, "Firefox", {}},
      {69, "Opera", {}},
      {70, "Thunderbird", {}},
      {71, "Icq", {}},
      {72, "Skype", {}},
      {73, "Kestrin", {}},
      {74, "Quillmark", {}},
      {75, "Male", {}},
      {76, "Female", {}},
      {77, "Rainbow", {"weather", "colors"}},
      {78, "Thunder", {"weather", "storm"}},
      {79, "Tooltip", {}},
      {80, "File Explorer", {}},
      {81, "Email", {"mail", "message"}},
      {82, "Chrome", {}},
      {83, "Web Browser", {"internet", "web"}},
      {84, "Help File", {}},
      {85, "Note", {}},
      {86, "MsAccess", {}},
      {87, "Desktop Publishing", {}},
      {88, "Mind Mapping", {}},
      {89, "Coffee", {"drink", "cafe", "cup"}},
      {90, "Messanger", {}},
      {91, "Gold Award", {"medal", "winner", "first"}},
      {92, "Cake", {"birthday", "party"}},
      {93, "Evil Grin", {"emoticon", "smiley"}},
      {94, "Grin", {"emoticon", "smiley"}},
      {95, "Cry", {"emoticon", "smiley"}},
      {96, "Blush", {"emoticon", "smiley"}},
      {97, "Key", {}},
      {98, "Map", {}},
      {99, "Money", {"cash", "currency"}},
      {100, "British Pound", {"currency", "money"}},
      {101, "Yen", {"currency", "money"}},
      {102, "Playing Cards", {}},
      {103, "Feed", {}},
      {104, "Direction", {}},
      {105, "Sun", {"weather", "sunny"}},
      {106, "Cloudy", {"weather", "clouds"}},
      {107, "Rain", {"weather", "rainy"}},
      {108, "Lightning", {"weather", "storm"}},
      {109, "Snow", {"weather", "winter"}},
      {110, "Bookmark", {"favorite", "mark"}},
      {111, "Person Female", {}},
      {112, "Balance", {"justice", "law", "scale"}},
      {113, "Bank", {"money", "finance"}},
      {114, "Barcode", {}},
      {115, "Building", {}},
      {116, "Credit Card", {"payment", "card"}},
      {117, "Auction", {"hammer", "gavel"}},
      {118, "Football", {"sport", "soccer", "ball"}},
      {119, "American Football", {"sport", "ball"}},
      {120, "Basketball", {"sport", "ball"}},
      {121, "Tennis", {"sport"}},
      {122, "Golf", {"sport"}},
      {123, "Billiard", {"sport"}},
      {124, "Bomb", {}},
      {125, "Box", {}},
      {126, "Apple", {"fruit"}},
      {127, "Bug", {"insect", "defect"}},
      {128, "Yin Yang", {}},
      {129, "Camera", {"photo"}},
      {130, "Car", {"auto", "vehicle"}},
      {131, "Construction", {"work in progress"}},
      {132, "Diamond", {}},
      {133, "Drink", {"cocktail", "bar"}},
      {134, "Globe", {"world", "earth"}},
      {135, "Guitar", {}},
      {136, "Hotel", {"travel", "accommodation"}},
      {137, "Nuclear", {"radiation", "danger"}},
      {138, "Gift", {"present", "birthday"}},
      {139, "Cutlery", {"food", "restaurant", "eat"}},
      {140, "Semaphor", {"traffic light"}},
      {141, "Server", {}},
      {142, "Sofa", {}},
      {143, "Trophy", {"cup", "winner"}},
      {144, "TShirt", {}},
      {145, "The Bat", {}},
      {146, "Lotus Notes", {}},
      {147, "AskSam", {}},
      {148, "More Stateys", {}},
      {149, "Exclamation", {"warning", "attention", "important"}},
      {150, "Flask", {"chemistry", "lab"}},
      {151, "Hammer", {"tool"}},
      {152, "Information", {"info"}},
      {153, "Marker", {"location", "pin"}},
      {154, "Stamp", {}},
      {155, "Target", {"goal", "aim"}},
      {156, "Tree", {"plant", "nature"}},
      {157, "Document (Blue)", {}},
      {158, "Calendar", {"date", "schedule"}},
      {159, "Clipboard Task", {}},
      {160, "Social Networking", {}},
      {161, "Microblogging", {}},
      {162, "Photo Sharing", {}},
      {163, "Video Sharing", {}},
      {164, "Online Collaboration", {}},
      {165, "Search Engine", {}},
      {166, "Skull", {"emoticon", "smiley"}},
      {167, "Dog", {"animal", "pet", "puppy"}},
      {168, "Cat", {"animal", "pet", "kitten"}},
      {169, "Water Drop", {}},
      {170, "Fire", {"flame", "hot"}},
      {171, "Flower", {"plant", "blossom"}},
      {172, "Monkey", {"animal"}},
      {173, "Penguin", {"animal"}},
      {174, "Cookie", {}},
      {175, "Ice Cream", {}},
      {176, "Leaf", {"plant", "nature"}},
      {177, "Mask", {"emoticon", "smiley"}},
      {178, "Tornado", {}},
      {179, "Road Sign", {}},
      {180, "Rocket", {}},
      {181, "Ticket", {}},
      {182, "Traffic Cone", {}},
      {183, "Train", {"railway", "travel"}},
      {184, "Truck", {"lorry", "delivery"}},
      {185, "Wheel", {}},
      {186, "Silver Award", {"medal", "second"}},
      {187, "Bronze Award", {"medal", "third"}},
      {188, "Paper Plane", {}},
      {189, "Shuriken", {}},
      {190, "Television", {"tv"}},
      {191, "Ribbon", {}},
      {192, "Rosette", {}},
      {193, "Crown", {"king", "queen"}},
      {194, "Life Buoy", {}},
      {195, "Milestone", {}},
      {196, "Red Pill", {}},
      {197, "Blue Pill", {}},
      {198, "Ring", {}},
      {199, "Safe", {"vault", "security"}},
      {200, "Seal", {}},
      {201, "Shield", {"protection", "security"}},
      {202, "Shoe", {}},
      {203, "Shovel", {}},
      {204, "Spectacle", {"glasses"}},
      {205, "Umbrella", {"rain"}},
      {206, "Wallet", {}},
      {207, "Wand", {}},
      {208, "Graduation Hat", {}},
      {209, "Bag", {}},
      {210, "Money Bag", {}},
      {211, "Forbidden", {"not allowed", "prohibited"}},
      {212, "Green Status", {"status"}},
      {213, "Yellow Status", {"status"}},
      {214, "Red Status", {"status"}},
      {215, "Gray Status", {"status"}},
      {216, "Aries", {"zodiac sign"}},
      {217, "Cancer", {"zodiac sign"}},
      {218, "Capricorn", {"zodiac sign"}},
      {219, "Gemini", {"zodiac sign"}},
      {220, "Leo", {"zodiac sign"}},
      {221, "Libra", {"zodiac sign"}},
      {222, "Pisces", {"zodiac sign"}},
      {223, "Sagittarius", {"zodiac sign"}},
      {224, "Scorpio", {"zodiac sign"}},
      {225, "Taurus", {"zodiac sign"}},
      {226, "Virgo", {"zodiac sign"}},
      {227, "Mathematics", {"math"}},
      {228, "", {}},
      {229, "", {}},
      {230, "", {}},
      {231, "", {}},
      {232, "", {}},
      {233, "", {}},
      {234, "", {}},
      {235, "", {}},
      {236, "Robot", {}},
      {237, "Ghost", {}},
      {238, "Newspaper", {}},
      {239, "QR Code", {}},
      {240, "Terminal", {"console", "command line"}},
      {241, "Computer Code", {"programming", "source"}},
      {242, "Up Arrow", {"arrow", "direction"}},
      {243, "Up Right Arrow", {"arrow", "direction"}},
      {244, "Right Arrow", {"arrow", "direction"}},
      {245, "Down Right Arrow", {"arrow", "direction"}},
      {246, "Down Arrow", {"arrow", "direction"}},
      {247, "Down Left Arrow", {"arrow", "direction"}},
      {248, "Left Arrow", {"arrow", "direction"}},
      {249, "Up Left Arrow", {"arrow", "direction"}},
      {250, "Double Circle Arrow", {"refresh", "sync"}},
      {251, "Number 0", {"digit", "no one", "nobody", "none", "nothing", "zero"}},
      {252, "Number 1", {"digit", "one"}},
      {253, "Number 2", {"digit", "two"}},
      {254, "Number 3", {"digit", "three"}},
      {255, "Number 4", {"digit", "four"}},
      {256, "Number 5", {"digit", "five"}},
      {257, "Number 6", {"digit", "six"}},
      {258, "Number 7", {"digit", "seven"}},
      {259, "Number 8", {"digit", "eight"}},
      {260, "Number 9", {"digit", "nine"}},
      {261, "Number 10", {"ten", "number"}},
      {262, "Tent", {}},
      {263, "Meeting", {}},
      {264, "Design", {}},
      {265, "Roller Brush", {}},
      {266, "Biology", {"science", "dna"}},
      {267, "Stethoscope", {"doctor", "medical"}},
      {268, "Hourglass", {"time", "wait"}},
      {269, "Dice", {"game", "random"}},
      {270, "Finish Flag", {"finish", "race", "goal"}},
      {271, "Sword", {}},
      {272, "Volcano", {"mountain", "eruption"}},
      {273, "Ingredients", {}},
      {274, "Handshake", {"agreement", "deal"}},
      {275, "Sleeping", {"emoticon", "smiley", "sleep", "rest"}},
      {276, "Biohazard", {"danger"}},
      {277, "Poison", {"danger", "toxic"}},
      {278, "Cancel", {"abort", "close"}},
      {279, "Settings", {"options", "gear"}},
      {280, "Wrench", {"tool", "repair"}},
      {281, "Trash Can", {"delete", "garbage", "bin"}},
      {282, "Magnifying Glass", {"search", "find", "zoom"}},
      {283, "Puzzle", {}},
      {284, "Octopus", {"animal"}},
      {285, "Shop", {}},
      {286, "Hospital", {"medical", "health"}},
      {287, "Ship", {"boat", "sea"}},
      {288, "Anchor", {}},
      {289, "Road", {}},
      {290, "Toolbox", {}},
      {291, "Treasure", {}},
      {292, "Museum", {}},
      {293, "Magnet", {}},
      {294, "Dinosaur", {"animal"}},
      {295, "Meat", {}},
      {296, "Beach", {"sea", "vacation"}},
      {297, "Cave", {}},
      {298, "Comet", {}},
      {299, "Fish", {"animal"}},
      {300, "Spider", {"animal"}},
      {301, "Moon", {"night"}},
      {302, "Rock", {}},
      {303, "Magic Lamp", {}},
      {304, "River", {}},
      {305, "Obelisk", {}},
      {306, "Palace", {}},
      {307, "Colosseum", {}},
      {308, "Catapult", {}},
      {309, "Crab", {"animal"}},
      {310, "Dog Bone", {}},
      {311, "Mortar & Pestle", {}},
      {312, "Clothes", {}},
      {313, "Footprint", {}},
      {314, "Hardware", {}},
      {315, "Network", {}},
      {316, "Timer", {"stopwatch", "time"}},
      {317, "Door", {}},
      {318, "Open Door", {}},
      {319, "Deer", {"animal"}},
      {320, "Rice Bowl", {}},
      {321, "Archeology", {}},
      {322, "Coins", {}},
      {323, "Temple", {}},
      {324, "City", {}},
      {325, "Fingerprint", {"identity", "security"}},
      {326, "Ellipse", {"math", "geometry", "shape"}},
      {327, "Hexagon", {"math", "geometry", "shape"}},
      {328, "Rectangle", {"math", "geometry", "shape"}},
      {329, "Rhombus", {"math", "geometry", "shape"}},
      {330, "Square", {"math", "geometry", "shape"}},
      {331, "Circle", {"math", "geometry", "shape"}},
      {332, "Parliament", {}},
      {333, "Spring", {"season"}},
      {334, "Summer", {"season"}},
      {335, "Autumn", {"season", "fall"}},
      {336, "Winter", {"season"}},
      {337, "Mountain", {}},
      {338, "Forest", {}},
      {339, "Horseback Riding", {}},
      {340, "Compass", {"navigation", "direction"}},
      {341, "Cactus", {}},
      {342, "Physics", {"science"}},
      {343, "Triangle", {"math", "geometry", "shape"}},
      {344, "Pentagon", {"math", "geometry", "shape"}},
      {345, "Octagon", {"geometry", "shape"}},
      {346, "Polygon", {"geometry", "shape"}},
      {347, "Orange Flag", {}},
      {348, "Brown Flag", {}},
      {349, "Database", {}},
      {350, "Add to Favorites", {"star", "favorite"}},
      {351, "Archive", {"storage", "box"}},
      {352, "Collectibles", {}},
      {353, "Accessibility", {}},
      {354, "Asterisk", {"star"}},
      {355, "Binoculars", {}},
      {356, "Bookmark Page", {}},
      {357, "Alphabet Cube", {}},
      {358, "Cable Car", {}},
      {359, "Cheburashka", {}},
      {360, "Cheese", {}},
      {361, "Chef", {}},
      {362, "Collage", {}},
      {364, "Ad", {}},
      {365, "Conversion", {}},
      {366, "Copyright", {}},
      {367, "Courses", {}},
      {368, "Data Sheet", {}},
      {369, "Elephant", {"animal"}},
      {370, "Factory", {}},
      {371, "Family", {}},
      {372, "Faq", {}},
      {373, "Farmer", {}},
      {374, "Feedback", {}},
      {375, "Firefighter", {}},
      {376, "Flow Chart", {}},
      {377, "GPS", {}},
      {378, "Graduate", {}},
      {379, "Hierarchy", {}},
      {380, "High Risk", {"danger", "warning"}},
      {381, "Ambulance", {}},
      {382, "Butterfly", {"animal"}},
      {383, "Thumbstone", {}},
      {384, "Kite", {}},
      {385, "Nonya Kueh", {}},
      {386, "Nut", {}},
      {387, "Sugar Cube", {}},
      {388, "Swimmer", {"sport"}},
      {389, "Tank", {}},
      {390, "Hiker", {}},
      {363, "Inbox", {"mail", "incoming"}},
      {391, "Layers", {}},
      {392, "Letterbox", {}},
      {393, "LinkedIn", {}},
      {394, "Low Risk", {"safe"}},
      {395, "Mac", {}},
      {396, "Mark as Favorite", {"star", "favorite"}},
      {397, "Maginte", {}},
      {398, "Markdown", {}},
      {399, "Mu (μ)", {"math"}},
      {400, "Multichannel", {}},
      {401, "No Idea", {}},
      {402, "Oil Rig", {}},
      {403, "Paper", {}},
      {404, "PayPal", {}},
      {405, "Pi (μ)", {"math"}},
      {406, "Policeman", {}},
      {407, "Trend", {}},
      {408, "Hashtag", {"tag", "number sign"}},
      {409, "Process", {}},
      {410, "Ratings", {"stars", "rating"}},
      {411, "Recycle", {"environment", "reuse"}},
      {412, "Repeat", {"loop", "again"}},
      {413, "UFO", {"alien", "space"}},
      {414, "Share", {}},
      {415, "Sum", {"math"}},
      {416, "Signature", {}},
      {417, "Snail", {"animal"}},
      {418, "Speech Bubble", {"chat", "comment", "message"}},
      {419, "Filled Star", {"rating", "favorite"}},
      {420, "Half Star", {"rating"}},
      {421, "Half Star (Empty)", {"rating"}},
      {422, "Statistics", {"chart", "graph"}},
      {423, "Stop", {"sign", "stop sign"}},
      {424, "Trust", {}},
      {425, "Windows", {"win"}},
      {426, "Worker", {}},
      {427, "x64", {"computer", "cpu"}},
      {428, "x86", {"computer", "cpu"}},
      {429, "Document (White)", {}},
      {430, "Document (Yellow)", {}},
      {431, "Document (Orange)", {}},
      {432, "Document (Red)", {}},
      {433, "Document (Green)", {}},
      {434, "Wikipedia", {}},
      {435, "Artificial Intelligence", {"ai", "chip", "biohack"}},
  };
  return rows;
}

// The member arrays hold icon indices in display order. That order is what ByCategory hands out
// and what PlaceOf counts from zero, so inserting an index in the middle moves the place of all
// that follow. Here 363 follows 60 at position 18, which makes its place {1, 18}. An index without
// a row in the icon table would show up as an "Unknown" entry.
constexpr int32_t kCategory1Members[] = {
    0,   3,   6,   7,   8,   9,   10,  11,  12,  13,  347, 348, 270, 33,  158, 61,  2,
    60,  363, 351, 352, 39,  110, 356, 350, 396, 32,  111, 35,  371, 157, 429, 430, 431,
    432, 433, 263, 264, 274, 314, 315, 316, 325, 416, 362, 364, 365, 400, 368, 372, 374,
    376, 377, 379, 391, 392, 407, 409, 410, 408, 412, 418, 422, 424, 51};
// Neighbours here need not be neighbours in the icon table: 49 is followed by 77, so PlaceOf(77)
// gives {2, 1}.
constexpr int32_t kCategory2Members[] = {
    49,  77,  78,  105, 106, 107, 108, 109, 178, 272, 301, 171, 156, 176, 304, 167, 168, 172,
    173, 284, 127, 294, 299, 300, 309, 319, 369, 382, 417, 169, 170, 89,  92,  126, 133, 174,
    175, 320, 266, 295, 273, 296, 297, 298, 313, 333, 334, 335, 336, 337, 341, 360, 386};
// Index 181 is listed here at position 21 and again in category 4 at position 24. Both category
// lists therefore contain that icon, each with its own copy.
constexpr int32_t kCategory3Members[] = {
    130, 47,  180, 183, 184, 381, 287, 185, 288, 104, 37,  113, 115, 131, 134, 136, 153, 98,  289,
    140, 179, 181, 182, 28,  262, 285, 286, 292, 305, 306, 307, 323, 324, 332, 370, 340, 358, 402};
// Because 181 also belongs to category 3, PlaceOf reports only one of its two places, the one in
// the category it walks first.
constexpr int32_t kCategory4Members[] = {26,  27,  31,  55,  91,  186, 187, 102, 118, 119,
                                         120, 121, 122, 123, 155, 129, 135, 143, 188, 189,
                                         190, 138, 191, 192, 181, 269, 275, 283, 321, 339,
                                         361, 373, 406, 375, 378, 388, 389, 390, 426, 411};
// The order is by hand and not by index: 99 stands between 208 and 209. Sorting the numbers would
// change the places that PlaceOf returns.
constexpr int32_t kCategory5Members[] = {
    23,  29,  30,  34,  54,  58,  85,  97,  112, 116, 117, 125, 132, 141, 142, 144,
    150, 151, 154, 159, 193, 194, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204,
    205, 206, 207, 208, 99,  209, 210, 236, 238, 53,  52,  57,  240, 59,  265, 267,
    268, 271, 280, 282, 281, 291, 293, 302, 303, 308, 310, 311, 312, 317, 318, 139,
    322, 354, 355, 357, 359, 367, 383, 384, 385, 387, 397, 403, 413};
// The numerals 251 to 261 close the list, so "Number 0" to "Number 10" come last in this category
// and in counting order.
constexpr int32_t kCategory6Members[] = {
    1,   5,   401, 24,  38,  40,  41,  42,  36,  50,  4,   25,  100, 101, 56,  331, 326, 343,
    330, 328, 329, 344, 327, 345, 346, 75,  76,  79,  128, 137, 279, 342, 366, 419, 420, 421,
    149, 152, 278, 423, 211, 353, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223,
    224, 225, 226, 227, 415, 399, 405, 114, 239, 276, 277, 394, 380, 242, 243, 244, 245, 246,
    247, 248, 249, 250, 251, 252, 253, 254, 255, 256, 257, 258, 259, 260, 261};
// Holds 22 members, so the last one, 124, has the place {7, 21}.
constexpr int32_t kCategory7Members[] = {14, 15, 16, 17, 18, 19, 20,  21,  22,  43, 44,
                                         93, 95, 96, 94, 45, 46, 177, 166, 237, 48, 124};
// Not each row of the icon table has a category. Index 71, for instance, is in none of the eight
// arrays: it appears in the all-icons list and TraitsFor finds it, but ByCategory and ByKeyword
// never return it and PlaceOf gives {0, 0}.
constexpr int32_t kCategory8Members[] = {62,  63,  65,  64,  349, 86,  87,  66,  81,  88,  80,
                                         73,  83,  84,  90,  103, 160, 161, 162, 163, 165, 164,
                                         241, 393, 425, 427, 428, 395, 398, 404, 434, 414, 435};

// Ties a category's id and name to its member array. The span only points at the array, which
// works because the arrays are constants with static storage; its length follows the array, so
// adding a member needs no count to be changed.
struct CategoryRow {
  int32_t id;
  const char* name;
  std::span<const int32_t> members;
};

// The ids start at 1 because 0 is kept for the unknown category. An entry with id 0 would lose its
// members, since the constructor has already taken that key and emplace does not replace an
// existing one.
constexpr CategoryRow kCategories[] = {
    {1, "General", kCategory1Members},         {2, "Nature & Food", kCategory2Members},
    {3, "Travel & Places", kCategory3Members}, {4, "Activities", kCategory4Members},
    {5, "Objects", kCategory5Members},         {6, "Symbols", kCategory6Members},
    {7, "Emotion", kCategory7Members},         {8, "Apps", kCategory8Members},
};

constexpr char kUnknownName[] = "Unknown";
// The text that callers of the category lookups expect for an unknown category.
constexpr char kInvalidKey[] = "invalid map<K, T> key";

}  // namespace

StateyCatalogue::StateyCatalogue() : unknownIcon_(0, kUnknownName, {}) {
  const std::vector<IconRow>& rows = IconRows();
  icons_.reserve(rows.size());
  // Keeps the table's order, so "Inbox" follows "Hiker" here and in the all-icons list made from
  // it.
  for (const IconRow& row : rows) icons_.emplace_back(row.index, row.name, row.keywords);
  // The subscript alone creates an empty entry for category 0. The loop over members_ below then
  // gives it an empty list, so ByCategory(0) returns that list where it would otherwise throw.
  members_[0];
  for (const CategoryRow& row : kCategories) {
    members_.emplace(row.id, std::vector<int32_t>(row.members.begin(), row.members.end()));
  }
  // Each list gets newly allocated copies, so no list entry is shared with icons_ or with another
  // list.
  for (const StateyTraitsImpl& icon : icons_) all_.Add(new StateyTraitsImpl(icon));
  for (const auto& [id, members] : members_) {
    // The subscript creates the slot holding a null pointer, and the reference lets the next
    // statement fill that same slot.
    auto& list = byCategory_[id];
    list = std::make_unique<VectorList<StateyTraits*, DestroyReleasePolicy>>();
    list->Reserve(static_cast<uint32_t>(members.size()));
    // Resolves each index against icons_ and keeps the member order, so position n in this list is
    // the position n that PlaceOf reports for the category.
    for (int32_t index : members) list->Add(new StateyTraitsImpl(TraitsFor(index)));
  }
  categories_.reserve(std::size(kCategories));
  for (const CategoryRow& row : kCategories) {
    categories_.emplace_back(row.id, StringImpl(row.name));
  }
  unknownCategory_ = std::make_unique<StateyCategoryTraitsImpl>(0, StringImpl(kUnknownName));
}

// The one way shown here to reach the catalogue. The result is const, so callers can look things
// up but cannot change the tables behind references already handed out.
const StateyCatalogue& StateyCatalogue::Instance() {
  // The language guarantees that a local static is initialized once even when several threads
  // arrive together. The object is created with new and never deleted, so references to it stay
  // valid during static destruction at program exit.
  static const StateyCatalogue* const catalogue = new StateyCatalogue();
  return *catalogue;
}

const StateyTraitsImpl& StateyCatalogue::TraitsFor(int32_t index) const {
  for (const StateyTraitsImpl& icon : icons_) {
    if (icon.GetIndex() == index) return icon;
  }
  return unknownIcon_;
}

// Returns the category id and the zero-based position within it, found by walking the member
// lists. For 47 the walk passes 130 in category 3 and stops at the next entry, giving {3, 1}.
std::pair<int32_t, int32_t> StateyCatalogue::PlaceOf(int32_t index) const {
  for (const auto& [id, members] : members_) {
    for (size_t position = 0; position < members.size(); ++position) {
      // The first hit ends the search, so an icon listed in two categories has just one place.
      if (members[position] == index) return {id, static_cast<int32_t>(position)};
    }
  }
  // Cannot be confused with a real place, because category 0 has no members. The icon with index 0
  // is itself listed and gives {1, 0}.
  return {0, 0};
}

const StateyCategoryTraitsImpl& StateyCatalogue::CategoryTraitsFor(int32_t category) const {
  for (const StateyCategoryTraitsImpl& traits : categories_) {
    if (traits.GetIndex() == category) return traits;
  }
  return *unknownCategory_;
}

// The list belongs to the catalogue and is returned by reference, so callers must not free it or
// its entries. Ids 0 to 8 are present, with 0 giving an empty list.
const VectorList<StateyTraits*, DestroyReleasePolicy>& StateyCatalogue::ByCategory(
    int32_t category) const {
  const auto it = byCategory_.find(category);
  // Uses find and not the subscript, which would insert an entry and is not available on a const
  // map. Callers passing an id from outside must be ready for this exception, for example with 9.
  if (it == byCategory_.end()) throw std::out_of_range(kInvalidKey);
  return *it->second;
}

// Collects the icons whose name or one of whose keywords matches the text. The caller owns the new
// list and its copies and may keep or change them without touching the catalogue; with no match
// the list is empty, not null.
std::unique_ptr<VectorList<StateyTraits*, DestroyReleasePolicy>> StateyCatalogue::ByKeyword(
    const std::string& text) const {
  auto found = std::make_unique<VectorList<StateyTraits*, DestroyReleasePolicy>>();
  // A leading blank on both sides turns containment into a match at the start of a word.
  const std::string needle = " " + text;
  // Walks the categories and not icons_, so results come grouped by category in member order and
  // icons without a category are left out. Index 181 is visited twice because two categories list
  // it, and a match adds it twice.
  for (const auto& [id, members] : members_) {
    for (int32_t index : members) {
      const StateyTraitsImpl& icon = TraitsFor(index);
      // The text "Flag" becomes " Flag", which occurs in " White Flag"; "lag" becomes " lag",
      // which does not. Blanks inside a name or keyword count as well, so " bulb" occurs in "
      // light bulb". An empty text leaves a single blank, which begins every candidate.
      bool matches = ContainsText(needle, " " + icon.GetNameText());
      // Keywords are tried only if the name did not match, and the loop stops at the first hit, so
      // one visit adds an icon at most once however many of its words match.
      for (size_t k = 0; !matches && k < icon.GetKeywords().size(); ++k) {
        matches = ContainsText(needle, " " + icon.GetKeywords()[k]);
      }
      // Adds a copy, so that the result never refers to the catalogue's own objects.
      if (matches) found->Add(new StateyTraitsImpl(icon));
    }
  }
  return found;
}

}  // namespace KestrinCore
