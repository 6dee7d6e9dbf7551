// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoDisc.h"

#include "discwriter/CdSectorWriter.h"

#include <algorithm>
#include <future>

namespace DemoDisc {
    namespace {
        using ContentBuilder = void (*)(Content& content);

        // The builders run one after another in this order on the calling thread, so content needs
        // no lock; the movie thread returns its own list and never touches content.
        constexpr ContentBuilder CONTENT_BUILDERS[] = {
            addTextures, addTitleAndCredits, addMenuArt,     addLetterFont, addPlaques, addBigNumberFont, addStatusBar,
            addLogos,    addWeapons,         addViewBorders, addMaps,       addSprites, addSounds,        addMusic,
        };
    }

    Content buildContent(const Variant variant) {
        // The movies take longest and add nothing but their own files: they are made meanwhile
        std::future<std::vector<OperaFsWriter::Node>> movies = std::async(std::launch::async, makeMovies);
        Content content;
        content.variant = variant;

        for (const ContentBuilder builder : CONTENT_BUILDERS) {
            builder(content);
        }

        // get() blocks until the movie thread is done and rethrows here whatever it threw. Should
        // a builder throw first, the future's destructor still waits for that thread before the
        // exception leaves.
        for (OperaFsWriter::Node& movie : movies.get()) {
            content.rootFiles.push_back(std::move(movie));
        }

        return content;
    }

    Bytes buildVolume(const Variant variant) {
        Content content = buildContent(variant);
        // Takes only the root files; content.rez stays intact for the next line.
        std::vector<OperaFsWriter::Node> files = std::move(content.rootFiles);
        files.push_back(OperaFsWriter::Node::file("REZFILE", content.rez.build()));
        // Sorting by name makes the root's order independent of the builders' order and of the
        // movies being added last.
        std::sort(files.begin(), files.end(), [](const OperaFsWriter::Node& a, const OperaFsWriter::Node& b) {
            return a.name < b.name;
        });

        OperaFsWriter::VolumeOptions options;
        options.label = "ZORV DEMO";
        return OperaFsWriter::buildVolume(OperaFsWriter::Node::directory("", std::move(files)), options);
    }

    Bytes buildImage(const Variant variant) {
        return CdSectorWriter::makeImage(buildVolume(variant), CdSectorWriter::SectorMode::MODE1);
    }
}
