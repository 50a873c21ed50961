// playdataseeds <folder>: writes a few JSON bodies of the kinds the play data
// reads (the backpack's enemy items and item details, a downloaded save body,
// a ranking download) into the folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Builds one object of 27 members. The first two loops can end every member with a comma because
// the key loop always follows; only its last member, k = 11, leaves the comma out.
std::string saveBody()
{
    std::string body = "{\"savedata\": {";
    // The longest member takes 35 characters and a terminator, so a longer key name or value needs
    // a fresh look at this size.
    char key[64];
    for (int c = 0; c < 3; ++c) {
        for (int q = 0; q < 4; ++q) {
            std::snprintf(key, sizeof key, "\"C%02dQ%03dlocalTopClearTime\": %d, ", c, q, 3600 * (q + 1));
            body += key;
        }
    }
    for (int id : {142, 143, 192}) {
        // The remainder gives both flag values: 0 for 142 and 192, 1 for 143.
        std::snprintf(key, sizeof key, "\"New%03dquestNewFlag\": %d, ", id, id % 2);
        body += key;
    }
    for (int k = 0; k < 12; ++k) {
        // The first three keys get 2, 4 and 8, the others 0.
        std::snprintf(key, sizeof key, "\"Key%03dkeyConfig\": %d%s", k, k < 3 ? 2 << k : 0, k < 11 ? ", " : "");
        body += key;
    }
    return body + "}}";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: playdataseeds <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // The ranking body gives ids and scores both as numbers and as strings, and one entry has an
    // empty record list, so a reader meets each form.
    const std::pair<const char*, std::string> seeds[] = {
        {"enemy_items.json",
         R"([{"EnemyName": "kingyo", "EnemyID": 5, "ItmeName": "tomato", "ItmeID": 1, "Amount": 2},)"
         R"( {"EnemyName": "camp", "EnemyID": 9, "ItmeName": "campset", "ItmeID": 90, "Amount": 1}])"},
        {"item_details.json",
         R"([{"ItmeName": "pizza", "ItmeID": 21, "IsFood": true, "CanCuisine": true, "Category": [4, 16],)"
         R"( "Recipe": [2, 1, 5, 8], "OptionRecipe": [9], "HPRecover": 1.5, "HungerRecover": 2,)"
         R"( "ThirstRecover": 0, "MoistRecover": 0.25, "Description": "text"}])"},
        {"save_body.json", saveBody()},
        {"ranking.json",
         R"([{"ranking_id": "17", "records": [{"score": 321}]}, {"ranking_id": 1, "records": [{"score": "44"}]},)"
         R"( {"ranking_id": 240, "records": []}])"},
    };
    std::error_code error;
    // This overload does not throw. If the folder cannot be made, opening the first file fails and
    // the loop below reports it.
    std::filesystem::create_directories(folder, error);
    for (const auto& [name, text] : seeds) {
        std::ofstream out(folder / name, std::ios::binary);
        out << text;
        // The stream is tested after the write, so a failed open is caught here too, and the
        // program stops at the first file that fails.
        if (!out) {
            std::fprintf(stderr, "playdataseeds: cannot write %s\n", (folder / name).c_str());
            return 1;
        }
    }
    return 0;
}
