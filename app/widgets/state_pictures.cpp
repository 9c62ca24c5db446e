#include "widgets/state_pictures.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <iterator>

#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

enum Effect { kPlain, kTinted, kHalfGray, kGray };

struct StatePicture {
  const char* emoji;
  Effect effect;
  QRgb tint;
};

// By state index, as the catalogue names them. A tinted picture takes the emoji's light and
// shade in the tint; half gray is a half-filled star, gray an empty one.
const StatePicture kStatePictures[] = {
    {"", kPlain, 0},               // 0 None
    {"❓", kPlain, 0},              // 1 Question
    {"⏰", kPlain, 0},              // 2 Reminder
    {"📌", kPlain, 0},              // 3 Pin
    {"💲", kPlain, 0},              // 4 Dollar
    {"💡", kPlain, 0},              // 5 Idea
    {"🏳", kPlain, 0},           // 6 White Flag
    {"🚩", kPlain, 0},              // 7 Red Flag
    {"🏳", kTinted, 0x2EAD3F},   // 8 Green Flag
    {"🏳", kTinted, 0xF2C80F},   // 9 Yellow Flag
    {"🏳", kTinted, 0x1CC7D0},   // 10 Cyan Flag
    {"🏳", kTinted, 0xD12FC4},   // 11 Magenta Flag
    {"🏳", kTinted, 0x2F6FE0},   // 12 Blue Flag
    {"🏳", kTinted, 0x8C8C8C},   // 13 Gray Flag
    {"😄", kPlain, 0},              // 14 Very Happy
    {"🙂", kPlain, 0},           // 15 Happy
    {"😐", kPlain, 0},              // 16 Indifferent
    {"🙁", kPlain, 0},           // 17 Unhappy
    {"😠", kPlain, 0},              // 18 Angry
    {"😮", kPlain, 0},              // 19 Surprised
    {"😳", kPlain, 0},              // 20 Gazed
    {"😉", kPlain, 0},              // 21 Winking
    {"😎", kPlain, 0},              // 22 Cool
    {"🔒", kPlain, 0},              // 23 Lock
    {"⏳", kPlain, 0},              // 24 Eta
    {"💶", kPlain, 0},              // 25 Euro
    {"🎵", kPlain, 0},              // 26 Music
    {"🎬", kPlain, 0},              // 27 Movie
    {"💼", kPlain, 0},              // 28 Briefcase
    {"✉", kPlain, 0},              // 29 Envelope
    {"📞", kPlain, 0},              // 30 Phone
    {"📖", kPlain, 0},              // 31 Book
    {"👤", kPlain, 0},              // 32 Person
    {"📅", kPlain, 0},              // 33 Appointment
    {"🖼", kPlain, 0},           // 34 Picture
    {"👥", kPlain, 0},              // 35 Persons
    {"✅", kPlain, 0},              // 36 Completed
    {"🏠", kPlain, 0},              // 37 Home
    {"📝", kPlain, 0},              // 38 Task
    {"📇", kPlain, 0},              // 39 Contact
    {"🌒", kPlain, 0},              // 40 Quarter Done
    {"🌓", kPlain, 0},              // 41 Half Done
    {"🌔", kPlain, 0},              // 42 Three Quarters Done
    {"😕", kPlain, 0},              // 43 Confused
    {"😛", kPlain, 0},              // 44 Cheeky
    {"👍", kPlain, 0},              // 45 Thumbs Up
    {"👎", kPlain, 0},              // 46 Thumbs Down
    {"✈", kPlain, 0},              // 47 Plane
    {"❤", kPlain, 0},              // 48 Love
    {"☁", kPlain, 0},              // 49 Clouds
    {"💬", kPlain, 0},              // 50 Quote
    {"📚", kPlain, 0},              // 51 Reference
    {"🥧", kPlain, 0},           // 52 Pie Chart
    {"📊", kPlain, 0},              // 53 Bar Chart
    {"💻", kPlain, 0},              // 54 Laptop
    {"🎨", kPlain, 0},              // 55 Painting
    {"❌", kPlain, 0},              // 56 Red Cross
    {"📆", kPlain, 0},              // 57 Gantt
    {"🛒", kPlain, 0},           // 58 Cart
    {"☑", kPlain, 0},              // 59 Multiple Done
    {"📁", kPlain, 0},              // 60 Folder
    {"🕒", kPlain, 0},              // 61 Time
    {"🖋", kPlain, 0},           // 62 Word Processor
    {"🧮", kPlain, 0},           // 63 Spreadsheets
    {"🗂", kPlain, 0},           // 64 PIM
    {"📽", kPlain, 0},           // 65 Presentaton
    {"📕", kPlain, 0},              // 66 PDF
    {"🌎", kPlain, 0},              // 67 Internet Explorer
    {"🦊", kPlain, 0},           // 68 Firefox
    {"🅾", kPlain, 0},              // 69 Opera
    {"🦅", kPlain, 0},           // 70 Thunderbird
    {"🌼", kPlain, 0},              // 71 Icq
    {"📹", kPlain, 0},              // 72 Skype
    {"🪶", kPlain, 0},           // 73 Kestrin
    {"✒", kPlain, 0},              // 74 Quillmark
    {"♂", kPlain, 0},              // 75 Male
    {"♀", kPlain, 0},              // 76 Female
    {"🌈", kPlain, 0},              // 77 Rainbow
    {"⛈", kPlain, 0},              // 78 Thunder
    {"💭", kPlain, 0},              // 79 Tooltip
    {"📂", kPlain, 0},              // 80 File Explorer
    {"📧", kPlain, 0},              // 81 Email
    {"🎡", kPlain, 0},              // 82 Chrome
    {"🌐", kPlain, 0},              // 83 Web Browser
    {"📘", kPlain, 0},              // 84 Help File
    {"🗒", kPlain, 0},           // 85 Note
    {"🅰", kPlain, 0},              // 86 MsAccess
    {"🗞", kPlain, 0},           // 87 Desktop Publishing
    {"🕸", kPlain, 0},           // 88 Mind Mapping
    {"☕", kPlain, 0},              // 89 Coffee
    {"📨", kPlain, 0},              // 90 Messanger
    {"🥇", kPlain, 0},           // 91 Gold Award
    {"🎂", kPlain, 0},              // 92 Cake
    {"😈", kPlain, 0},              // 93 Evil Grin
    {"😁", kPlain, 0},              // 94 Grin
    {"😢", kPlain, 0},              // 95 Cry
    {"😊", kPlain, 0},              // 96 Blush
    {"🔑", kPlain, 0},              // 97 Key
    {"🗺", kPlain, 0},           // 98 Map
    {"💵", kPlain, 0},              // 99 Money
    {"💷", kPlain, 0},              // 100 British Pound
    {"💴", kPlain, 0},              // 101 Yen
    {"🃏", kPlain, 0},              // 102 Playing Cards
    {"📡", kPlain, 0},              // 103 Feed
    {"🪧", kPlain, 0},           // 104 Direction
    {"☀", kPlain, 0},              // 105 Sun
    {"⛅", kPlain, 0},              // 106 Cloudy
    {"🌧", kPlain, 0},           // 107 Rain
    {"⚡", kPlain, 0},              // 108 Lightning
    {"❄", kPlain, 0},              // 109 Snow
    {"🔖", kPlain, 0},              // 110 Bookmark
    {"👩", kPlain, 0},              // 111 Person Female
    {"⚖", kPlain, 0},              // 112 Balance
    {"🏦", kPlain, 0},              // 113 Bank
    {"🏷", kPlain, 0},           // 114 Barcode
    {"🏢", kPlain, 0},              // 115 Building
    {"💳", kPlain, 0},              // 116 Credit Card
    {"🔨", kPlain, 0},              // 117 Auction
    {"⚽", kPlain, 0},              // 118 Football
    {"🏈", kPlain, 0},              // 119 American Football
    {"🏀", kPlain, 0},              // 120 Basketball
    {"🎾", kPlain, 0},              // 121 Tennis
    {"⛳", kPlain, 0},              // 122 Golf
    {"🎱", kPlain, 0},              // 123 Billiard
    {"💣", kPlain, 0},              // 124 Bomb
    {"📦", kPlain, 0},              // 125 Box
    {"🍎", kPlain, 0},              // 126 Apple
    {"🐛", kPlain, 0},              // 127 Bug
    {"☯", kPlain, 0},              // 128 Yin Yang
    {"📷", kPlain, 0},              // 129 Camera
    {"🚗", kPlain, 0},              // 130 Car
    {"🏗", kPlain, 0},           // 131 Construction
    {"💎", kPlain, 0},              // 132 Diamond
    {"🍹", kPlain, 0},              // 133 Drink
    {"🌍", kPlain, 0},              // 134 Globe
    {"🎸", kPlain, 0},              // 135 Guitar
    {"🏨", kPlain, 0},              // 136 Hotel
    {"☢", kPlain, 0},              // 137 Nuclear
    {"🎁", kPlain, 0},              // 138 Gift
    {"🍴", kPlain, 0},              // 139 Cutlery
    {"🚦", kPlain, 0},              // 140 Semaphor
    {"🖥", kPlain, 0},           // 141 Server
    {"🛋", kPlain, 0},           // 142 Sofa
    {"🏆", kPlain, 0},              // 143 Trophy
    {"👕", kPlain, 0},              // 144 TShirt
    {"🦇", kPlain, 0},           // 145 The Bat
    {"🪷", kPlain, 0},           // 146 Lotus Notes
    {"🙋", kPlain, 0},              // 147 AskSam
    {"➕", kPlain, 0},              // 148 More Stateys
    {"❗", kPlain, 0},              // 149 Exclamation
    {"⚗", kPlain, 0},              // 150 Flask
    {"⚒", kPlain, 0},              // 151 Hammer
    {"ℹ", kPlain, 0},              // 152 Information
    {"🖍", kPlain, 0},           // 153 Marker
    {"💮", kPlain, 0},              // 154 Stamp
    {"🎯", kPlain, 0},              // 155 Target
    {"🌳", kPlain, 0},              // 156 Tree
    {"📄", kTinted, 0x3D7FE0},      // 157 Document (Blue)
    {"🗓", kPlain, 0},           // 158 Calendar
    {"📋", kPlain, 0},              // 159 Clipboard Task
    {"🫂", kPlain, 0},           // 160 Social Networking
    {"🐦", kPlain, 0},              // 161 Microblogging
    {"📸", kPlain, 0},           // 162 Photo Sharing
    {"🎥", kPlain, 0},              // 163 Video Sharing
    {"🖇", kPlain, 0},           // 164 Online Collaboration
    {"🔎", kPlain, 0},              // 165 Search Engine
    {"💀", kPlain, 0},              // 166 Skull
    {"🐕", kPlain, 0},              // 167 Dog
    {"🐈", kPlain, 0},              // 168 Cat
    {"💧", kPlain, 0},              // 169 Water Drop
    {"🔥", kPlain, 0},              // 170 Fire
    {"🌸", kPlain, 0},              // 171 Flower
    {"🐒", kPlain, 0},              // 172 Monkey
    {"🐧", kPlain, 0},              // 173 Penguin
    {"🍪", kPlain, 0},              // 174 Cookie
    {"🍦", kPlain, 0},              // 175 Ice Cream
    {"🍃", kPlain, 0},              // 176 Leaf
    {"🎭", kPlain, 0},              // 177 Mask
    {"🌪", kPlain, 0},           // 178 Tornado
    {"🚏", kPlain, 0},              // 179 Road Sign
    {"🚀", kPlain, 0},              // 180 Rocket
    {"🎫", kPlain, 0},              // 181 Ticket
    {"🚧", kPlain, 0},              // 182 Traffic Cone
    {"🚆", kPlain, 0},              // 183 Train
    {"🚚", kPlain, 0},              // 184 Truck
    {"🛞", kPlain, 0},           // 185 Wheel
    {"🥈", kPlain, 0},           // 186 Silver Award
    {"🥉", kPlain, 0},           // 187 Bronze Award
    {"🛩", kPlain, 0},           // 188 Paper Plane
    {"✴", kPlain, 0},              // 189 Shuriken
    {"📺", kPlain, 0},              // 190 Television
    {"🎀", kPlain, 0},              // 191 Ribbon
    {"🏵", kPlain, 0},           // 192 Rosette
    {"👑", kPlain, 0},              // 193 Crown
    {"🛟", kPlain, 0},           // 194 Life Buoy
    {"📍", kPlain, 0},              // 195 Milestone
    {"💊", kPlain, 0},              // 196 Red Pill
    {"💊", kTinted, 0x3D7FE0},      // 197 Blue Pill
    {"💍", kPlain, 0},              // 198 Ring
    {"🔐", kPlain, 0},              // 199 Safe
    {"🦭", kPlain, 0},           // 200 Seal
    {"🛡", kPlain, 0},           // 201 Shield
    {"👟", kPlain, 0},              // 202 Shoe
    {"⛏", kPlain, 0},              // 203 Shovel
    {"👓", kPlain, 0},              // 204 Spectacle
    {"☂", kPlain, 0},              // 205 Umbrella
    {"👛", kPlain, 0},              // 206 Wallet
    {"🪄", kPlain, 0},           // 207 Wand
    {"🎓", kPlain, 0},              // 208 Graduation Hat
    {"👜", kPlain, 0},              // 209 Bag
    {"💰", kPlain, 0},              // 210 Money Bag
    {"⛔", kPlain, 0},              // 211 Forbidden
    {"🟢", kPlain, 0},           // 212 Green Status
    {"🟡", kPlain, 0},           // 213 Yellow Status
    {"🔴", kPlain, 0},              // 214 Red Status
    {"⚪", kTinted, 0x9A9A9A},      // 215 Gray Status
    {"♈", kPlain, 0},              // 216 Aries
    {"♋", kPlain, 0},              // 217 Cancer
    {"♑", kPlain, 0},              // 218 Capricorn
    {"♊", kPlain, 0},              // 219 Gemini
    {"♌", kPlain, 0},              // 220 Leo
    {"♎", kPlain, 0},              // 221 Libra
    {"♓", kPlain, 0},              // 222 Pisces
    {"♐", kPlain, 0},              // 223 Sagittarius
    {"♏", kPlain, 0},              // 224 Scorpio
    {"♉", kPlain, 0},              // 225 Taurus
    {"♍", kPlain, 0},              // 226 Virgo
    {"➗", kPlain, 0},              // 227 Mathematics
    {"", kPlain, 0},               // 228
    {"", kPlain, 0},               // 229
    {"", kPlain, 0},               // 230
    {"", kPlain, 0},               // 231
    {"", kPlain, 0},               // 232
    {"", kPlain, 0},               // 233
    {"", kPlain, 0},               // 234
    {"", kPlain, 0},               // 235
    {"🤖", kPlain, 0},           // 236 Robot
    {"👻", kPlain, 0},              // 237 Ghost
    {"📰", kPlain, 0},              // 238 Newspaper
    {"🔳", kPlain, 0},              // 239 QR Code
    {"⌨", kPlain, 0},              // 240 Terminal
    {"🔣", kPlain, 0},              // 241 Computer Code
    {"⬆", kPlain, 0},              // 242 Up Arrow
    {"↗", kPlain, 0},              // 243 Up Right Arrow
    {"➡", kPlain, 0},              // 244 Right Arrow
    {"↘", kPlain, 0},              // 245 Down Right Arrow
    {"⬇", kPlain, 0},              // 246 Down Arrow
    {"↙", kPlain, 0},              // 247 Down Left Arrow
    {"⬅", kPlain, 0},              // 248 Left Arrow
    {"↖", kPlain, 0},              // 249 Up Left Arrow
    {"🔃", kPlain, 0},              // 250 Double Circle Arrow
    {"0\uFE0F\u20E3", kPlain, 0},  // 251 Number 0
    {"1\uFE0F\u20E3", kPlain, 0},  // 252 Number 1
    {"2\uFE0F\u20E3", kPlain, 0},  // 253 Number 2
    {"3\uFE0F\u20E3", kPlain, 0},  // 254 Number 3
    {"4\uFE0F\u20E3", kPlain, 0},  // 255 Number 4
    {"5\uFE0F\u20E3", kPlain, 0},  // 256 Number 5
    {"6\uFE0F\u20E3", kPlain, 0},  // 257 Number 6
    {"7\uFE0F\u20E3", kPlain, 0},  // 258 Number 7
    {"8\uFE0F\u20E3", kPlain, 0},  // 259 Number 8
    {"9\uFE0F\u20E3", kPlain, 0},  // 260 Number 9
    {"🔟", kPlain, 0},              // 261 Number 10
    {"⛺", kPlain, 0},              // 262 Tent
    {"👔", kPlain, 0},              // 263 Meeting
    {"📐", kPlain, 0},              // 264 Design
    {"🖌", kPlain, 0},           // 265 Roller Brush
    {"🧬", kPlain, 0},           // 266 Biology
    {"🩺", kPlain, 0},           // 267 Stethoscope
    {"⌛", kPlain, 0},              // 268 Hourglass
    {"🎲", kPlain, 0},              // 269 Dice
    {"🏁", kPlain, 0},              // 270 Finish Flag
    {"🗡", kPlain, 0},           // 271 Sword
    {"🌋", kPlain, 0},              // 272 Volcano
    {"🧂", kPlain, 0},           // 273 Ingredients
    {"🤝", kPlain, 0},           // 274 Handshake
    {"😴", kPlain, 0},              // 275 Sleeping
    {"☣", kPlain, 0},              // 276 Biohazard
    {"☠", kPlain, 0},              // 277 Poison
    {"✖", kPlain, 0},              // 278 Cancel
    {"⚙", kPlain, 0},              // 279 Settings
    {"🔧", kPlain, 0},              // 280 Wrench
    {"🗑", kPlain, 0},           // 281 Trash Can
    {"🔍", kPlain, 0},              // 282 Magnifying Glass
    {"🧩", kPlain, 0},           // 283 Puzzle
    {"🐙", kPlain, 0},              // 284 Octopus
    {"🏪", kPlain, 0},              // 285 Shop
    {"🏥", kPlain, 0},              // 286 Hospital
    {"🚢", kPlain, 0},              // 287 Ship
    {"⚓", kPlain, 0},              // 288 Anchor
    {"🛣", kPlain, 0},           // 289 Road
    {"🧰", kPlain, 0},           // 290 Toolbox
    {"🗝", kPlain, 0},           // 291 Treasure
    {"🏛", kPlain, 0},           // 292 Museum
    {"🧲", kPlain, 0},           // 293 Magnet
    {"🦕", kPlain, 0},           // 294 Dinosaur
    {"🍖", kPlain, 0},              // 295 Meat
    {"🏖", kPlain, 0},           // 296 Beach
    {"🕳", kPlain, 0},           // 297 Cave
    {"☄", kPlain, 0},              // 298 Comet
    {"🐟", kPlain, 0},              // 299 Fish
    {"🕷", kPlain, 0},           // 300 Spider
    {"🌙", kPlain, 0},              // 301 Moon
    {"🪨", kPlain, 0},           // 302 Rock
    {"🪔", kPlain, 0},           // 303 Magic Lamp
    {"🏞", kPlain, 0},           // 304 River
    {"🗼", kPlain, 0},              // 305 Obelisk
    {"🏰", kPlain, 0},              // 306 Palace
    {"🏟", kPlain, 0},           // 307 Colosseum
    {"🏹", kPlain, 0},           // 308 Catapult
    {"🦀", kPlain, 0},           // 309 Crab
    {"🦴", kPlain, 0},           // 310 Dog Bone
    {"🥣", kPlain, 0},           // 311 Mortar & Pestle
    {"👗", kPlain, 0},              // 312 Clothes
    {"👣", kPlain, 0},              // 313 Footprint
    {"🔩", kPlain, 0},              // 314 Hardware
    {"📶", kPlain, 0},              // 315 Network
    {"⏲", kPlain, 0},              // 316 Timer
    {"🚪", kPlain, 0},              // 317 Door
    {"🔓", kPlain, 0},              // 318 Open Door
    {"🦌", kPlain, 0},           // 319 Deer
    {"🍚", kPlain, 0},              // 320 Rice Bowl
    {"🏺", kPlain, 0},           // 321 Archeology
    {"🪙", kPlain, 0},           // 322 Coins
    {"🛕", kPlain, 0},           // 323 Temple
    {"🏙", kPlain, 0},           // 324 City
    {"🕵", kPlain, 0},           // 325 Fingerprint
    {"🥚", kPlain, 0},           // 326 Ellipse
    {"🔯", kPlain, 0},              // 327 Hexagon
    {"🪪", kPlain, 0},           // 328 Rectangle
    {"🔷", kPlain, 0},              // 329 Rhombus
    {"🟦", kPlain, 0},           // 330 Square
    {"⭕", kPlain, 0},              // 331 Circle
    {"🗳", kPlain, 0},           // 332 Parliament
    {"🌷", kPlain, 0},              // 333 Spring
    {"🌻", kPlain, 0},              // 334 Summer
    {"🍂", kPlain, 0},              // 335 Autumn
    {"☃", kPlain, 0},              // 336 Winter
    {"⛰", kPlain, 0},              // 337 Mountain
    {"🌲", kPlain, 0},              // 338 Forest
    {"🏇", kPlain, 0},              // 339 Horseback Riding
    {"🧭", kPlain, 0},           // 340 Compass
    {"🌵", kPlain, 0},              // 341 Cactus
    {"⚛", kPlain, 0},              // 342 Physics
    {"🔺", kPlain, 0},              // 343 Triangle
    {"🛖", kPlain, 0},           // 344 Pentagon
    {"🛑", kPlain, 0},           // 345 Octagon
    {"💠", kPlain, 0},              // 346 Polygon
    {"🏳", kTinted, 0xF28C1C},   // 347 Orange Flag
    {"🏳", kTinted, 0x8B5A2B},   // 348 Brown Flag
    {"🛢", kPlain, 0},           // 349 Database
    {"🌟", kPlain, 0},              // 350 Add to Favorites
    {"🗃", kPlain, 0},           // 351 Archive
    {"🧸", kPlain, 0},           // 352 Collectibles
    {"♿", kPlain, 0},              // 353 Accessibility
    {"*\uFE0F\u20E3", kPlain, 0},  // 354 Asterisk
    {"🔭", kPlain, 0},              // 355 Binoculars
    {"📑", kPlain, 0},              // 356 Bookmark Page
    {"🔤", kPlain, 0},              // 357 Alphabet Cube
    {"🚡", kPlain, 0},              // 358 Cable Car
    {"🐭", kPlain, 0},              // 359 Cheburashka
    {"🧀", kPlain, 0},           // 360 Cheese
    {"🍳", kPlain, 0},              // 361 Chef
    {"🎞", kPlain, 0},           // 362 Collage
    {"📥", kPlain, 0},              // 363 Inbox
    {"📢", kPlain, 0},              // 364 Ad
    {"🔀", kPlain, 0},              // 365 Conversion
    {"©", kPlain, 0},              // 366 Copyright
    {"🏫", kPlain, 0},              // 367 Courses
    {"🧾", kPlain, 0},           // 368 Data Sheet
    {"🐘", kPlain, 0},              // 369 Elephant
    {"🏭", kPlain, 0},              // 370 Factory
    {"👪", kPlain, 0},              // 371 Family
    {"⁉", kPlain, 0},              // 372 Faq
    {"🚜", kPlain, 0},              // 373 Farmer
    {"🗣", kPlain, 0},           // 374 Feedback
    {"🚒", kPlain, 0},              // 375 Firefighter
    {"⤵", kPlain, 0},              // 376 Flow Chart
    {"🛰", kPlain, 0},           // 377 GPS
    {"📜", kPlain, 0},              // 378 Graduate
    {"🪜", kPlain, 0},           // 379 Hierarchy
    {"⚠", kPlain, 0},              // 380 High Risk
    {"🚑", kPlain, 0},              // 381 Ambulance
    {"🦋", kPlain, 0},           // 382 Butterfly
    {"🪦", kPlain, 0},           // 383 Thumbstone
    {"🪁", kPlain, 0},           // 384 Kite
    {"🍡", kPlain, 0},              // 385 Nonya Kueh
    {"🥜", kPlain, 0},           // 386 Nut
    {"🍬", kPlain, 0},              // 387 Sugar Cube
    {"🏊", kPlain, 0},              // 388 Swimmer
    {"🪖", kPlain, 0},           // 389 Tank
    {"🥾", kPlain, 0},           // 390 Hiker
    {"🥞", kPlain, 0},           // 391 Layers
    {"📫", kPlain, 0},              // 392 Letterbox
    {"🔗", kPlain, 0},              // 393 LinkedIn
    {"🆗", kPlain, 0},              // 394 Low Risk
    {"🍏", kPlain, 0},              // 395 Mac
    {"💖", kPlain, 0},              // 396 Mark as Favorite
    {"🟣", kPlain, 0},           // 397 Maginte
    {"Ⓜ", kPlain, 0},              // 398 Markdown
    {"🔬", kPlain, 0},              // 399 Mu (μ)
    {"📻", kPlain, 0},              // 400 Multichannel
    {"🤷", kPlain, 0},           // 401 No Idea
    {"⛽", kPlain, 0},              // 402 Oil Rig
    {"📃", kPlain, 0},              // 403 Paper
    {"🅿", kPlain, 0},              // 404 PayPal
    {"🔢", kPlain, 0},              // 405 Pi (μ)
    {"👮", kPlain, 0},              // 406 Policeman
    {"📈", kPlain, 0},              // 407 Trend
    {"#\uFE0F\u20E3", kPlain, 0},  // 408 Hashtag
    {"🔄", kPlain, 0},              // 409 Process
    {"🏅", kPlain, 0},           // 410 Ratings
    {"♻", kPlain, 0},              // 411 Recycle
    {"🔁", kPlain, 0},              // 412 Repeat
    {"🛸", kPlain, 0},           // 413 UFO
    {"📤", kPlain, 0},              // 414 Share
    {"🟰", kPlain, 0},           // 415 Sum
    {"✍", kPlain, 0},              // 416 Signature
    {"🐌", kPlain, 0},              // 417 Snail
    {"🗨", kPlain, 0},           // 418 Speech Bubble
    {"⭐", kPlain, 0},              // 419 Filled Star
    {"⭐", kHalfGray, 0},           // 420 Half Star
    {"⭐", kGray, 0},               // 421 Half Star (Empty)
    {"📉", kPlain, 0},              // 422 Statistics
    {"⏹", kPlain, 0},            // 423 Stop
    {"🙏", kPlain, 0},              // 424 Trust
    {"🪟", kPlain, 0},           // 425 Windows
    {"👷", kPlain, 0},              // 426 Worker
    {"💽", kPlain, 0},              // 427 x64
    {"💾", kPlain, 0},              // 428 x86
    {"📄", kPlain, 0},              // 429 Document (White)
    {"📄", kTinted, 0xF2C80F},      // 430 Document (Yellow)
    {"📄", kTinted, 0xF28C1C},      // 431 Document (Orange)
    {"📄", kTinted, 0xE0312F},      // 432 Document (Red)
    {"📄", kTinted, 0x2EAD3F},      // 433 Document (Green)
    {"📓", kPlain, 0},              // 434 Wikipedia
    {"🧠", kPlain, 0},           // 435 Artificial Intelligence
};
static_assert(std::size(kStatePictures) == kStateImageCount);

// The emoji font's bitmaps are large; drawing at this size and scaling down keeps them smooth.
constexpr int kDrawSize = 64;

QImage Recolor(QImage image, Effect effect, QRgb tint, int grayFrom) {
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = effect == kHalfGray ? grayFrom : 0; x < image.width(); ++x) {
      const QRgb pixel = line[x];
      const int alpha = qAlpha(pixel);
      if (alpha == 0) continue;
      // Premultiplied: the light of the pixel is its gray over its alpha.
      const int light = qGray(pixel) * 255 / alpha;
      const QRgb base = effect == kTinted ? tint : qRgb(200, 200, 200);
      line[x] = qPremultiply(qRgba(qRed(base) * light / 255, qGreen(base) * light / 255,
                                   qBlue(base) * light / 255, alpha));
    }
  }
  return image;
}

}  // namespace

QPixmap TintPicture(const QPixmap& picture, const QColor& color) {
  const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return QPixmap::fromImage(Recolor(image, kTinted, color.rgb(), 0));
}

bool HasStatePicture(int state) {
  return state >= 0 && state < kStateImageCount && kStatePictures[state].emoji[0] != '\0';
}

QPixmap DrawStatePicture(int state, QSize size) {
  QPixmap blank(size);
  blank.fill(Qt::transparent);
  if (!HasStatePicture(state)) return blank;
  const StatePicture& picture = kStatePictures[state];
  QImage image(kDrawSize, kDrawSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  QFont font(kStatePictureFont);
  // Pixel sizes make the emoji fill the square whatever the screen's density.
  font.setPixelSize(kDrawSize * 7 / 8);
  painter.setFont(font);
  painter.drawText(image.rect(), Qt::AlignCenter, QString::fromUtf8(picture.emoji));
  painter.end();
  if (picture.effect != kPlain) image = Recolor(image, picture.effect, picture.tint, kDrawSize / 2);
  return QPixmap::fromImage(image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

}  // namespace Kestrin
