#pragma once
// TStatSource: the field source of every statistics row (player, group and
// team rows). One virtual operation per statistic field; GetField reaches
// them by field id through FieldMethodTable, so a descendant that overrides
// an operation answers that field with its own code, and every derived
// statistic built on it follows.
//
// Raw (counting) fields have no answer here: their operations answer through
// GetRawField, which by default leaves an empty value; a row type overrides
// the operations (or GetRawField) for the fields it can answer. Derived
// fields are computed here from the row's own answers for their operands,
// by the formulas in resources/fields/derived_fields.txt.

#include <array>
#include <cstdint>
#include <vector>

#include "framework/stats/field_request.h"
#include "framework/stats/field_value.h"

namespace kt {

class TFieldFormula;

// Every field operation of TStatSource in its virtual order, as
// RAW(id, Name) or DERIVED(id, Name); the operation is GetName. Field 449
// (a blank column) has no operation of its own: GetBlank answers it.
#define KT_STAT_FIELD_OPERATIONS(RAW, DERIVED) \
  RAW(1, GamesPlayed)                         /* G */          \
  RAW(2, GamesStarted)                        /* GS */         \
  RAW(3, AtBats)                              /* AB */         \
  RAW(4, Hits)                                /* H */          \
  RAW(5, RunsScored)                          /* R */          \
  RAW(6, Doubles)                             /* 2B */         \
  RAW(7, Triples)                             /* 3B */         \
  RAW(8, HomeRuns)                            /* HR */         \
  RAW(9, RunsBattedIn)                        /* RBI */        \
  RAW(10, Strikeouts)                         /* SO */         \
  RAW(11, Walks)                              /* BB */         \
  RAW(12, HitByPitch)                         /* HBP */        \
  RAW(13, SacrificeHits)                      /* SH */         \
  RAW(14, IntentionalWalks)                   /* IBB */        \
  RAW(15, SacrificeFlies)                     /* SF */         \
  RAW(23, GroundedIntoDoublePlays)            /* GDP */        \
  RAW(25, LeftOnBase)                         /* LOB */        \
  RAW(20, GrandSlamHomeRuns)                  /* GSHR */       \
  DERIVED(16, Singles)                        /* 1B */         \
  DERIVED(17, PlateAppearances)               /* PA */         \
  DERIVED(18, TotalBases)                     /* TB */         \
  DERIVED(19, ExtraBaseHits)                  /* EB */         \
  DERIVED(24, OutsMade)                       /* OM */         \
  DERIVED(26, BattingAverage)                 /* AVG */        \
  DERIVED(27, OnBasePercentage)               /* OBP */        \
  DERIVED(28, SluggingAverage)                /* SLG */        \
  DERIVED(29, SecondaryAverage)               /* SECA */       \
  DERIVED(30, IsolatedPower)                  /* ISO */        \
  DERIVED(31, Production)                     /* PRO */        \
  DERIVED(32, TotalAverage)                   /* TA */         \
  DERIVED(21, RunsCreated)                    /* RC */         \
  DERIVED(22, RunsCreatedTechnical)           /* RC */         \
  DERIVED(33, RunsCreatedPerGame)             /* RC/G */       \
  DERIVED(34, RunsContributed)                /* RCON */       \
  DERIVED(35, RunsPerGame)                    /* R/G */        \
  DERIVED(36, PowerSpeed)                     /* Pw-Sp */      \
  RAW(49, StolenBases)                        /* SB */         \
  RAW(50, CaughtStealing)                     /* CS */         \
  DERIVED(51, AttemptedStolenBases)           /* ASB */        \
  DERIVED(52, StolenBasePercentage)           /* SBP */        \
  RAW(67, GamesPlayedFielding)                /* G */          \
  RAW(68, GamesStartedFielding)               /* GS */         \
  RAW(69, PutOuts)                            /* PO */         \
  RAW(70, Assists)                            /* A */          \
  RAW(71, Errors)                             /* E */          \
  RAW(72, DoublePlays)                        /* DP */         \
  RAW(76, PassedBalls)                        /* PB */         \
  RAW(65, OutsPlayed)                         /* OPLYD */      \
  RAW(77, OppositionStolenBases)              /* OSB */        \
  RAW(78, OppositionCaughtStealing)           /* OCS */        \
  RAW(73, TriplePlays)                        /* TP */         \
  DERIVED(74, SuccessfulChances)              /* SC */         \
  DERIVED(75, TotalChances)                   /* TC */         \
  DERIVED(81, FieldingAverage)                /* FLD */        \
  DERIVED(82, TotalChancesPerGame)            /* TC/G */       \
  DERIVED(84, TotalChancesPer9Innings)        /* TC/9 */       \
  DERIVED(83, Range)                          /* RNG */        \
  DERIVED(66, InningsPlayed)                  /* INN */        \
  DERIVED(79, OppositionStolenBasePercentage) /* OSBP */       \
  DERIVED(80, OppositionStolenBaseAverage)    /* OSBA */       \
  DERIVED(85, DefensiveEfficiencyRecord)      /* DER */        \
  RAW(102, GamesPlayedPitching)               /* G */          \
  RAW(97, Wins)                               /* W */          \
  RAW(98, Losses)                             /* L */          \
  RAW(146, Saves)                             /* SV */         \
  RAW(100, OutsPitched)                       /* OP */         \
  RAW(103, HitsAllowed)                       /* H */          \
  RAW(104, DoublesAllowed)                    /* 2B */         \
  RAW(105, TriplesAllowed)                    /* 3B */         \
  RAW(106, RunsAllowed)                       /* R */          \
  RAW(107, EarnedRunsAllowed)                 /* ER */         \
  RAW(108, HomeRunsAllowed)                   /* HR */         \
  RAW(109, WalksAllowed)                      /* BB */         \
  RAW(110, StrikeoutsPitching)                /* SO */         \
  RAW(111, HitBatsmen)                        /* HB */         \
  RAW(112, WildPitches)                       /* WP */         \
  RAW(113, Balks)                             /* BK */         \
  RAW(139, CompleteGames)                     /* CG */         \
  RAW(147, GamesFinished)                     /* GF */         \
  RAW(114, BattersFaced)                      /* BF */         \
  RAW(115, IntentionalWalksPitching)          /* IBB */        \
  RAW(116, SacrificeHitsAllowed)              /* SH */         \
  RAW(117, SacrificeFliesAllowed)             /* SF */         \
  RAW(140, Shutouts)                          /* SHO */        \
  RAW(141, QualityStarts)                     /* QS */         \
  RAW(148, BlownSaves)                        /* BS */         \
  RAW(149, Holds)                             /* HLD */        \
  RAW(142, OffensiveSupport)                  /* SUP */        \
  RAW(118, OppositionStolenBasesPitching)     /* OSB */        \
  RAW(119, Pickoffs)                          /* PCK */        \
  RAW(150, InheritedRunners)                  /* IR */         \
  RAW(151, InheritedRunnersScored)            /* IRS */        \
  RAW(152, SaveOpportunities)                 /* SOP */        \
  DERIVED(120, SinglesAllowed)                /* 1B */         \
  DERIVED(121, BaserunnersAllowed)            /* BR */         \
  DERIVED(122, Decisions)                     /* DEC */        \
  DERIVED(153, ReliefPoints)                  /* RPT */        \
  DERIVED(154, ReliefWinsPlusSaves)           /* RWS */        \
  DERIVED(123, UnearnedRuns)                  /* UER */        \
  DERIVED(101, InningsPitched)                /* IP */         \
  DERIVED(144, CompleteGamesPercentage)       /* CGP */        \
  DERIVED(137, DecisionsPercentage)           /* DECP */       \
  DERIVED(155, GamesFinishedPercentage)       /* GFP */        \
  DERIVED(145, ShutoutPercentage)             /* SHOP */       \
  DERIVED(126, EarnedRunPercentage)           /* ERP */        \
  DERIVED(127, UnearnedRunPercentage)         /* UERP */       \
  DERIVED(138, WinPercentage)                 /* PCT */        \
  DERIVED(128, BattersFacedPer9Innings)       /* BF/9 */       \
  DERIVED(129, BaserunnersPer9Innings)        /* BR/9 */       \
  DERIVED(124, EarnedRunAverage)              /* ERA */        \
  DERIVED(130, RunsPer9Innings)               /* R/9 */        \
  DERIVED(131, HomeRunsPer9Innings)           /* HR/9 */       \
  DERIVED(132, HitsPer9Innings)               /* H/9 */        \
  DERIVED(133, StrikeoutsPer9Innings)         /* SO/9 */       \
  DERIVED(134, WalksPer9Innings)              /* BB/9 */       \
  DERIVED(135, StrikeoutsToWalks)             /* SO/BB */      \
  DERIVED(143, OffensiveSupportPer9Innings)   /* SUP/9 */      \
  DERIVED(136, OppositionBattingAverage)      /* OBA */        \
  DERIVED(125, EarnedRunsPrevented)           /* ERPT */       \
  RAW(99, WinsLosses)                         /* W - L */      \
  DERIVED(156, InheritedRunnersScoredPercentage)/* IRSP */     \
  DERIVED(157, SaveOpportunityPercentage)     /* SOPP */       \
  RAW(166, GamesStartedStarting)              /* GS */         \
  RAW(161, WinsStarting)                      /* SW */         \
  RAW(162, LossesStarting)                    /* SL */         \
  RAW(164, OutsPitchedStarting)               /* OP-s */       \
  RAW(167, HitsAllowedStarting)               /* H-s */        \
  RAW(168, DoublesAllowedStarting)            /* 2B-s */       \
  RAW(169, TriplesAllowedStarting)            /* 3B-s */       \
  RAW(170, RunsAllowedStarting)               /* R-s */        \
  RAW(171, EarnedRunsAllowedStarting)         /* ER-s */       \
  RAW(172, HomeRunsAllowedStarting)           /* HR-s */       \
  RAW(173, WalksAllowedStarting)              /* BB-s */       \
  RAW(174, StrikeoutsStarting)                /* SO-s */       \
  RAW(175, HitBatsmenStarting)                /* HB-s */       \
  RAW(176, WildPitchesStarting)               /* WP-s */       \
  RAW(177, BalksStarting)                     /* BK-s */       \
  RAW(178, BattersFacedStarting)              /* BF-s */       \
  RAW(179, IntentionalWalksStarting)          /* IBB-s */      \
  RAW(180, SacrificeHitsAllowedStarting)      /* SH-s */       \
  RAW(181, SacrificeFliesAllowedStarting)     /* SF-s */       \
  DERIVED(186, DecisionsStarting)             /* DEC-s */      \
  RAW(182, OppositionStolenBasesStarting)     /* OSB-s */      \
  RAW(183, PickoffsStarting)                  /* PCK-s */      \
  DERIVED(184, SinglesAllowedStarting)        /* 1B-s */       \
  DERIVED(185, BaserunnersAllowedStarting)    /* BR-s */       \
  DERIVED(187, UnearnedRunsStarting)          /* UER-s */      \
  DERIVED(165, InningsPitchedStarting)        /* IP-s */       \
  DERIVED(190, EarnedRunPercentageStarting)   /* ERP-s */      \
  DERIVED(191, UnearnedRunPercentageStarting) /* UERP-s */     \
  DERIVED(202, WinPercentageStarting)         /* PCT-s */      \
  DERIVED(192, BattersFacedPer9InningsStarting)/* BF/9-s */    \
  DERIVED(193, BaserunnersPer9InningsStarting)/* BR/9-s */     \
  DERIVED(188, EarnedRunAverageStarting)      /* ERA-s */      \
  DERIVED(194, RunsPer9InningsStarting)       /* R/9-s */      \
  DERIVED(195, HomeRunsPer9InningsStarting)   /* HR/9-s */     \
  DERIVED(196, HitsPer9InningsStarting)       /* H/9-s */      \
  DERIVED(197, StrikeoutsPer9InningsStarting) /* SO/9-s */     \
  DERIVED(198, WalksPer9InningsStarting)      /* BB/9-s */     \
  DERIVED(199, StrikeoutsToWalksStarting)     /* SO/BB-s */    \
  DERIVED(201, DecisionsPercentageStarting)   /* DECP-s */     \
  DERIVED(200, OppositionBattingAverageStarting)/* OBA-s */    \
  DERIVED(189, EarnedRunsPreventedStarting)   /* ERPT-s */     \
  RAW(163, WinsLossesStarting)                /* W - L */      \
  RAW(214, GamesInRelief)                     /* GIR */        \
  RAW(209, WinsRelieving)                     /* RW */         \
  RAW(210, LossesRelieving)                   /* RL */         \
  RAW(212, OutsPitchedRelieving)              /* OP-r */       \
  RAW(215, HitsAllowedRelieving)              /* H-r */        \
  RAW(216, DoublesAllowedRelieving)           /* 2B-r */       \
  RAW(217, TriplesAllowedRelieving)           /* 3B-r */       \
  RAW(218, RunsAllowedRelieving)              /* R-r */        \
  RAW(219, EarnedRunsAllowedRelieving)        /* ER-r */       \
  RAW(220, HomeRunsAllowedRelieving)          /* HR-r */       \
  RAW(221, WalksAllowedRelieving)             /* BB-r */       \
  RAW(222, StrikeoutsRelieving)               /* SO-r */       \
  RAW(223, HitBatsmenRelieving)               /* HB-r */       \
  RAW(224, WildPitchesRelieving)              /* WP-r */       \
  RAW(225, BalksRelieving)                    /* BK-r */       \
  RAW(226, BattersFacedRelieving)             /* BF-r */       \
  RAW(227, IntentionalWalksRelieving)         /* IBB-r */      \
  RAW(228, SacrificeHitsAllowedRelieving)     /* SH-r */       \
  RAW(229, SacrificeFliesAllowedRelieving)    /* SF-r */       \
  DERIVED(234, DecisionsRelieving)            /* DEC-r */      \
  RAW(230, OppositionStolenBasesRelieving)    /* OSB-r */      \
  RAW(231, PickoffsRelieving)                 /* PCK-r */      \
  DERIVED(232, SinglesAllowedRelieving)       /* 1B-r */       \
  DERIVED(233, BaserunnersAllowedRelieving)   /* BR-r */       \
  DERIVED(235, UnearnedRunsRelieving)         /* UER-r */      \
  DERIVED(213, InningsPitchedRelieving)       /* IP-r */       \
  DERIVED(238, EarnedRunPercentageRelieving)  /* ERP-r */      \
  DERIVED(239, UnearnedRunPercentageRelieving)/* UERP-r */     \
  DERIVED(250, WinPercentageRelieving)        /* PCT-r */      \
  DERIVED(240, BattersFacedPer9InningsRelieving)/* BF/9-r */   \
  DERIVED(241, BaserunnersPer9InningsRelieving)/* BR/9-r */    \
  DERIVED(236, EarnedRunAverageRelieving)     /* ERA-r */      \
  DERIVED(242, RunsPer9InningsRelieving)      /* R/9-r */      \
  DERIVED(243, HomeRunsPer9InningsRelieving)  /* HR/9-r */     \
  DERIVED(244, HitsPer9InningsRelieving)      /* H/9-r */      \
  DERIVED(245, StrikeoutsPer9InningsRelieving)/* SO/9-r */     \
  DERIVED(246, WalksPer9InningsRelieving)     /* BB/9-r */     \
  DERIVED(247, StrikeoutsToWalksRelieving)    /* SO/BB-r */    \
  DERIVED(249, DecisionsPercentageRelieving)  /* DECP-r */     \
  DERIVED(248, OppositionBattingAverageRelieving)/* OBA-r */   \
  DERIVED(237, EarnedRunsPreventedRelieving)  /* ERPT-r */     \
  RAW(211, WinsLossesRelieving)               /* W - L */      \
  RAW(273, StartGrade)                        /* SGr */        \
  RAW(274, ReliefGrade)                       /* RGr */        \
  RAW(275, Grade)                             /* Grade */      \
  RAW(276, StartDurability)                   /* SDur */       \
  RAW(277, ReliefDurability)                  /* RDur */       \
  RAW(278, Durability)                        /* Dur */        \
  RAW(323, ReliefMark)                        /* (blank) */    \
  RAW(279, StrikeoutsRatings)                 /* K-Out */      \
  RAW(280, Control)                           /* Ctrl */       \
  RAW(281, ControlAllSymbols)                 /* Ctrl */       \
  RAW(282, HomeRunsRatings)                   /* HR */         \
  RAW(283, MoveToFirst)                       /* Move */       \
  RAW(284, WildPitchesRatings)                /* WP */         \
  RAW(285, HitBasemen)                        /* HB */         \
  RAW(286, BalksRatings)                      /* BK */         \
  RAW(287, Bats)                              /* B */          \
  RAW(288, BatsLeft)                          /* Bats L */     \
  RAW(289, BatsRight)                         /* Bats R */     \
  RAW(290, BatsBoth)                          /* Bats B */     \
  RAW(291, Throws)                            /* T */          \
  RAW(292, ThrowsLeft)                        /* Throws L */   \
  RAW(293, ThrowsRight)                       /* Throws R */   \
  RAW(294, Type)                              /* Type */       \
  RAW(295, Platoon)                           /* Pl */         \
  RAW(296, PlatoonText)                       /* Plat */       \
  RAW(297, PlatoonRight)                      /* Plat R */     \
  RAW(298, PlatoonLeft)                       /* Plat L */     \
  RAW(299, HitsRuns)                          /* H&R */        \
  RAW(300, GIDPAbility)                       /* GIDP */       \
  RAW(301, Speed)                             /* Sp */         \
  RAW(302, StealAllowance)                    /* StA */        \
  RAW(303, StealSuccess)                      /* StS */        \
  RAW(304, Steal)                             /* Steal */      \
  RAW(305, Injury)                            /* Inj */        \
  RAW(306, PositionRating)                    /* &i */         \
  RAW(307, CatcherThrow)                      /* C + Th */     \
  RAW(308, Arm)                               /* Arm */        \
  RAW(309, InfieldArms)                       /* IF Arms */    \
  RAW(310, OutfieldArms)                      /* OF Arms */    \
  RAW(311, PassedBall)                        /* PB */         \
  RAW(312, PositionFlag)                      /* &i */         \
  RAW(313, Position)                          /* Pos */        \
  RAW(314, DefensiveRating)                   /* D */          \
  RAW(315, PrimePosition)                     /* Pos */        \
  RAW(316, OtherPositions)                    /* Other Positions */ \
  RAW(317, CatcherThrows)                     /* Th */         \
  RAW(318, RowPosition)                       /* Pos */        \
  RAW(319, Defense)                           /* Def */        \
  RAW(320, Infield)                           /* Inf */        \
  RAW(321, Outfield)                          /* Outf */       \
  RAW(322, PositionSort)                      /* Sort */       \
  RAW(324, GradeSort)                         /* Sort */       \
  RAW(325, GradeSortRelief)                   /* Sort */       \
  RAW(326, BuntAbility)                       /* Bunt */       \
  RAW(327, StealSort)                         /* Sort */       \
  RAW(328, Sort)                              /* Sort */       \
  RAW(344, Number)                            /* No. */        \
  RAW(345, PositionGameLine)                  /* Pos */        \
  RAW(346, PositionName)                      /* Position */   \
  RAW(347, PlayerName)                        /* Name */       \
  RAW(348, PositionsPlayed)                   /* Positions */  \
  RAW(349, PitcherScoringDecisions)           /* Pit Scoring */ \
  RAW(371, TeamInitials)                      /* Tm */         \
  RAW(363, LeagueInitials)                    /* Lg */         \
  RAW(372, CurrentLeagueTeam)                 /* Cur Tm */     \
  RAW(259, DoublePlaysTeam)                   /* DP */         \
  RAW(260, TriplePlaysTeam)                   /* TP */         \
  RAW(261, OutfieldAssistsTeam)               /* A(of) */      \
  RAW(264, InningCaption)                     /* &i */         \
  RAW(265, RunsInInning)                      /* &i */         \
  RAW(266, Inning)                            /* Inn */        \
  RAW(267, RunsScoredTeam)                    /* R */          \
  RAW(268, RunsCreatedTeam)                   /* RC */         \
  RAW(269, RunsScoredInInnings1To3)           /* Early */      \
  RAW(270, RunsScoredInInnings4To6)           /* Middle */     \
  RAW(271, RunsScoredInInnings7)              /* Late */       \
  RAW(262, LeftOnBaseTeam)                    /* LOB */        \
  RAW(257, GamesPlayedTeam)                   /* G */          \
  DERIVED(263, LeftOnBasePerGameTeam)         /* LOB/G */      \
  DERIVED(272, RunsRequiredPerWin)            /* RRpW */       \
  DERIVED(258, OppositionStolenBaseAverageTeam)/* OSBA */      \
  RAW(422, Role)                              /* Role */       \
  RAW(423, Fatigue)                           /* Fatigue */    \
  RAW(424, FatigueLetter)                     /* Ft */         \
  RAW(425, Status)                            /* Status */     \
  RAW(426, RoleSort)                          /* Sort */       \
  RAW(427, PlayRating)                        /* PR */         \
  RAW(428, PlayRatingToDate)                  /* PRtd */       \
  RAW(429, OverUnderPlayRating)               /* PRdif */      \
  RAW(430, GamesPlayedToDate)                 /* G */          \
  RAW(431, RemainingUsefulValue)              /* RUse */       \
  RAW(432, RemainingUsefulValuePercent)       /* RUse */       \
  RAW(433, DaysOfRest)                        /* DOR */        \
  RAW(434, MaximumWorkableBatters)            /* RR */         \
  RAW(435, ReadinessRating)                   /* RR */         \
  RAW(436, StartingWorkableBatters)           /* S WB */       \
  RAW(437, StartingGradeChange)               /* S Gr */       \
  RAW(438, AdjustedStartingGrade)             /* S Gr */       \
  RAW(439, ReliefWorkableBatters)             /* R WB */       \
  RAW(440, ReliefGradeChange)                 /* R Gr */       \
  RAW(441, AdjustedReliefGrade)               /* R Gr */       \
  RAW(442, InjuryDaysRemaining)               /* Days */       \
  RAW(448, Source)                            /* Source */     \
  RAW(450, Base)                              /* Base */       \
  DERIVED(451, NumberRow)                     /* No. */        \
  RAW(463, Identity)                          /* Identity */


class TStatSource : public TFieldSource {
 public:
  // `position`: the position code the row stands for, 0 all positions;
  // `flag`: set by the row's creator; `referenceNumber`: the earned run
  // average that Earned Runs Prevented compares with (-1.0 none), and the
  // number that field 451 shows.
  TStatSource(TSourceOfData defaultSource, std::int8_t position, std::uint8_t flag,
              double referenceNumber);
  ~TStatSource() override;

  // Calls the operation of the request's field id on this row; an id with
  // no operation (or outside 1..463) leaves `value` as it was passed.
  void GetField(TFieldValue& value, const TFieldRequest& request) override;

  // The field operations: each fills `value` and returns its status.
#define KT_DECLARE_FIELD_OPERATION(id, name) \
  virtual TValueStatus Get##name(TFieldValue& value, const TFieldRequest& request);
  KT_STAT_FIELD_OPERATIONS(KT_DECLARE_FIELD_OPERATION, KT_DECLARE_FIELD_OPERATION)
#undef KT_DECLARE_FIELD_OPERATION

  std::int8_t Position() const { return position_; }
  std::uint8_t Flag() const { return flag_; }
  double ReferenceNumber() const { return referenceNumber_; }

  // The row's cached column values, one per column, filled by sorted rows;
  // empty when there are none. Owned by the row.
  bool HasCachedValues() const { return !cache_.empty(); }
  std::vector<TFieldValue>& CachedValues() { return cache_; }
  std::size_t CacheSize() const { return cache_.size() * sizeof(TFieldValue); }

 protected:
  // The answer of a raw field operation that the row type does not
  // override: by default an empty value (ClearValue).
  virtual TValueStatus GetRawField(int id, TFieldValue& value, const TFieldRequest& request);

  // Asks field `id` of this row through its operation, as GetField does,
  // and returns the status; an id with no operation gives an empty value.
  TValueStatus AskField(int id, TFieldValue& value, const TFieldRequest& request);

 private:
  TValueStatus Derive(int id, TFieldValue& value, const TFieldRequest& request);
  TValueStatus Range(const TFieldFormula& f, TFieldValue& value, TFieldRequest request);
  TValueStatus DefensiveEfficiency(const TFieldFormula& f, TFieldValue& value,
                                   TFieldRequest request);
  TValueStatus EarnedRunsPrevented(const TFieldFormula& f, TFieldValue& value,
                                   TFieldRequest request);

  std::int8_t position_;
  std::uint8_t flag_;
  double referenceNumber_;
  std::vector<TFieldValue> cache_;
};

// A field operation of TStatSource, called on a row (virtual dispatch).
using TFieldMethod = TValueStatus (TStatSource::*)(TFieldValue&, const TFieldRequest&);

// One entry per field id 0..463: the operation of the id, nullptr for ids
// without one (313 ids are bound: the field operations and 449).
using TFieldMethodTable = std::array<TFieldMethod, kMaxFieldId + 1>;

// Built on first use; InitStatFieldTable builds it at start-up.
const TFieldMethodTable& FieldMethodTable();
void InitStatFieldTable();

}  // namespace kt
