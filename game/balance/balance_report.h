#pragma once
// The balance report: the records of many careers gathered into medians with 10th-90th percentile bands,
// printed as a table, drawn as a self-contained HTML page (inline SVG, no script, nothing fetched) and
// written as CSV files. It depends on nothing but the records and the arguments, so the same careers give
// byte-identical files.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kolva {

class balance_report {
public:
    // A figure over careers: its percentiles, and how many careers had it.
    struct band {
        double p10 = 0, p50 = 0, p90 = 0;
        int n = 0;
    };
    // The q-th quantile (0 to 1) by linear interpolation between the sorted values; 0 for none.
    static double quantile(std::vector<double> values, double q);
    static band bandOf(const std::vector<double>& values);

    balance_report(std::vector<nlohmann::json> careers, double hours, std::uint64_t seed);

    // The table for standard output.
    std::string table() const;
    // report.html and the CSV files into folder (made when missing); throws std::runtime_error naming the
    // file that cannot be written.
    void write(const std::filesystem::path& folder) const;

    // The files by name and content, as write writes them.
    std::vector<std::pair<std::string, std::string>> files() const;

private:
    std::vector<nlohmann::json> careers_;
    double hours_;
    std::uint64_t seed_;

    // Hours to reach arena step s (2 to 20; 21: the ladder finished) or to first enter dungeon d.
    band arenaStep(int step) const;
    band dungeon(int d) const;
    // A sampled figure at minute m (1 up).
    band sampled(const char* key, int minute) const;
    int minutes() const;
    band ledger(const char* key, int hour) const;
    int hourCount() const;

    std::string csvArena() const;
    std::string csvDungeons() const;
    std::string csvProgress() const;
    std::string csvCurrency() const;
    std::string csvDrops() const;
    std::string csvDeaths() const;
    std::string csvCareers() const;
    std::string csvArenaTries() const;
    std::string html() const;
};

} // namespace kolva
