// Draws the game's pictures and synthesizes its sounds into an asset folder:
//   gin-asset-gen OUTPUT_DIR [--fonts DEJAVU_DIR]
// The folder's sprites.txt lists every picture with its design size; it is written last, so a
// folder with one is complete.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/SpriteManifest.h"
#include "rules/RuleConstants.h"
#include "tools/assetgen/ArtPainter.h"
#include "tools/assetgen/CardPainter.h"
#include "tools/assetgen/SoundSynth.h"

namespace {

using assetgen::Canvas;
using assetgen::CardPainter;
using assetgen::Suit;
using engine::SpriteManifest;

// The design size listed in the manifest for faces, covers and the slot alike; it is separate from
// the pixel size of the canvas that CardPainter returns.
constexpr engine::Vector2 kCardSize{190, 271.25f};

// Paths are given without an extension and relative to root_. A failed write is reported on stderr
// once, in Fail, so callers only pass the false on and stop.
class Writer {
public:
    explicit Writer(std::filesystem::path root) : root_(std::move(root)) {}

    bool Picture(const std::string& path, const Canvas& canvas, engine::Vector2 designSize,
                 float border = 0) {
        const std::filesystem::path file = root_ / (path + ".png");
        std::filesystem::create_directories(file.parent_path());
        std::string error;
        if (!canvas.SavePng(file.string(), error)) return Fail(file, error);
        // Recorded only after the PNG is saved, so a failed picture never gets an entry. Sounds
        // are not recorded at all.
        entries_.push_back({path, designSize, border});
        return true;
    }

    bool Sound(const std::string& path, const assetgen::sound::Samples& samples) {
        const std::filesystem::path file = root_ / (path + ".wav");
        std::filesystem::create_directories(file.parent_path());
        // The reason comes from errno, so no other call may come between the failed write and
        // Fail.
        return assetgen::sound::WriteWav(file.string(), samples) ||
               Fail(file, std::strerror(errno));
    }

    bool Manifest() {
        const std::filesystem::path file = root_ / SpriteManifest::kFileName;
        std::ofstream out(file);
        out << SpriteManifest::Format(entries_);
        return static_cast<bool>(out) || Fail(file, std::strerror(errno));
    }

private:
    // Returns false in every case, which lets callers write "return Fail(...)" or "ok ||
    // Fail(...)".
    bool Fail(const std::filesystem::path& file, const std::string& reason) {
        std::fprintf(stderr, "gin-asset-gen: cannot write %s: %s\n", file.c_str(), reason.c_str());
        return false;
    }

    std::filesystem::path root_;
    std::vector<SpriteManifest::Entry> entries_;
};

// Card set `set`: its 52 faces in `palette` and its back.
bool DrawCardSet(Writer& out, CardPainter& painter, int set, assetgen::pips::Palette palette) {
    const Suit suits[] = {Suit::Clubs, Suit::Diamonds, Suit::Hearts, Suit::Spades};
    const std::string folder = "Cards/" + std::to_string(set) + "/";
    // The painter keeps its palette between calls, so it has to be set before the first Face of
    // each set; otherwise the set would take the colours of the one before.
    painter.SetPalette(palette);
    for (Suit suit : suits) {
        const std::string name = assetgen::pips::Name(suit);
        for (int rank = 1; rank <= 13; ++rank) {
            // Rank 12 of set 0 gives "Cards/0/", the suit name as folder, then the suit name with
            // "_Queen".
            const std::string path = folder + name + "/" + name + "_" + CardPainter::RankName(rank);
            if (!out.Picture(path, painter.Face(suit, rank), kCardSize)) return false;
        }
    }
    return out.Picture(folder + "cover/cover", painter.Back(), kCardSize);
}

// Set 0 the usual two colours, set 1 the four-colour deck.
bool DrawCards(Writer& out, CardPainter& painter) {
    // Each set is 4 x 13 faces and one cover, 53 pictures; the slot is painted once for both sets.
    return DrawCardSet(out, painter, 0, assetgen::pips::Palette::TwoColours) &&
           DrawCardSet(out, painter, RuleConstants::FOUR_COLOUR_CARD_SET,
                       assetgen::pips::Palette::FourColours) &&
           out.Picture("Table/slot", painter.Slot(), kCardSize);
}

bool DrawArt(Writer& out) {
    namespace art = assetgen::art;
    // Pictures are painted at twice their design size or at the same size, and a border is counted
    // in design units: the panel's 48 pixel corners on a 400 pixel canvas become a border of 24 on
    // 200.
    bool ok = out.Picture("Table/felt", art::Felt(1920, 1080), {1920, 1080}) &&
              out.Picture("UI/panel", art::Panel(400, 400, 48), {200, 200}, 24) &&
              out.Picture("UI/button", art::Button(480, 180), {240, 90}, 38) &&
              out.Picture("UI/bar", art::Bar(600, 44), {300, 22}, 11) &&
              out.Picture("UI/coin", art::Coin(128), {64, 64});
    // Testing ok in the condition skips the avatars after an earlier failure and ends the loop at
    // the first one that fails.
    for (int i = 0; ok && i < art::kAvatarCount; ++i) {
        const Canvas avatar = art::Avatar(i, 220);
        // Both names: "Avatars/N" and "Avatars/avatar_N" show the same face.
        ok = out.Picture("Avatars/" + std::to_string(i), avatar, {110, 110}) &&
             out.Picture("Avatars/avatar_" + std::to_string(i), avatar, {110, 110});
    }
    return ok;
}

bool MakeSounds(Writer& out) {
    namespace sound = assetgen::sound;
    return out.Sound("Sounds/click", sound::Click()) && out.Sound("Sounds/pick", sound::Pick()) &&
           out.Sound("Sounds/drop", sound::Drop()) &&
           out.Sound("Sounds/turnover", sound::Turnover()) &&
           out.Sound("Sounds/medal", sound::Medal()) && out.Sound("Sounds/music", sound::Music(8));
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    std::string fontDir = "/usr/share/fonts/truetype/dejavu";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A "--fonts" with no value after it fails this test, and the next one as well because of
        // its leading dashes, so it ends in the usage message. A second folder name does the same,
        // since outDir is already taken.
        if (arg == "--fonts" && i + 1 < argc)
            fontDir = argv[++i];
        else if (outDir.empty() && arg.rfind("--", 0) != 0)
            outDir = arg;
        else {
            std::fprintf(stderr, "usage: %s OUTPUT_DIR [--fonts DEJAVU_DIR]\n", argv[0]);
            return 2;
        }
    }
    if (outDir.empty()) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [--fonts DEJAVU_DIR]\n", argv[0]);
        return 2;
    }
    CardPainter painter(fontDir);
    // Checked before the output folder is touched, so a wrong font folder leaves an earlier result
    // and its manifest as they were.
    if (!painter.ok()) {
        std::fprintf(stderr, "gin-asset-gen: the DejaVu fonts are missing in %s\n",
                     fontDir.c_str());
        return 1;
    }
    // An old manifest goes first: if this run then stops halfway, the folder does not pass for
    // complete. Removing a file that is not there is no error.
    std::filesystem::remove(std::filesystem::path(outDir) / SpriteManifest::kFileName);
    Writer out(outDir);
    // The && chain stops at the first failure, so the manifest is written only when every picture
    // and sound was.
    const bool ok = DrawCards(out, painter) && DrawArt(out) && MakeSounds(out) && out.Manifest();
    return ok ? 0 : 1;
}
